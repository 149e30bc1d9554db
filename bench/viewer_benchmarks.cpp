// Micro-benchmarks of the CPU work the viewer itself does: building the map
// mesh, building the projection table, and one whole frame of the viewer's
// code against a device that draws nothing.
#include <benchmark/benchmark.h>
#include <pelto_crt.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "app/frame.h"
#include "bench/support/null_device.h"
#include "bench/support/platform_stubs.h"
#include "host/run.h"
#include "host/settings_only_run.h"
#include "render/device.h"
#include "scene/projection_morph.h"
#include "scene/scene.h"
#include "world/map_mesh.h"
#include "world/world.h"

namespace {

using pelto::bench::NullDevice;

// The viewer's map for a seed: the same draws as its first frame makes.
std::vector<MapCell> RandomMap(unsigned seed) {
  pelto::crt::Srand(seed);
  std::vector<MapCell> cells(kMapCellCount);
  for (MapCell& cell : cells) {
    const int r = pelto::crt::Rand() % 10;
    cell = r < 8 ? kGrassCell : (r == 8 ? kBlockCell : kFlowerCell);
  }
  return cells;
}

void BuildMesh(benchmark::State& state, const std::vector<MapCell>& cells) {
  std::vector<MapVertex> out(kMapVertexCapacity);
  int records = 0;
  for (auto _ : state) {
    records = BuildMapMesh(cells.data(), kMapCellCount, kMapSide, out.data(), kMapVertexCapacity);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["records"] = records;
  state.SetItemsProcessed(state.iterations() * records);
}

void BM_BuildMapMesh_DefaultMap(benchmark::State& state) { BuildMesh(state, RandomMap(1000)); }
BENCHMARK(BM_BuildMapMesh_DefaultMap);

void BM_BuildMapMesh_AllBlocks(benchmark::State& state) {
  BuildMesh(state, std::vector<MapCell>(kMapCellCount, kBlockCell));
}
BENCHMARK(BM_BuildMapMesh_AllBlocks);

void BM_BuildTable(benchmark::State& state) {
  NullDevice device;
  ProjectionMorph morph(&device);
  for (auto _ : state) {
    morph.BuildTable();
    benchmark::DoNotOptimize(morph.m_matrices);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildTable);

// Sets up the viewer's globals the way device setup does, on a null device,
// and undoes it afterwards.
class ViewerOnNullDevice {
 public:
  ViewerOnNullDevice() {
    g_device = &device_;
    g_scene = new Scene(&device_);
    g_worldPending = true;
  }
  ~ViewerOnNullDevice() {
    delete g_scene;
    g_scene = nullptr;
    g_device = nullptr;
    g_worldPending = true;
    pelto::bench::SetHeldKeys(0);
  }
  NullDevice& device() { return device_; }

 private:
  NullDevice device_;
};

// A steady frame with Right held, so the camera orbits: keys, scene update
// (a new view), clear, the ground and both sprites, present.
void BM_ViewerFrame_Orbiting(benchmark::State& state) {
  ViewerOnNullDevice viewer;
  pelto::bench::SetHeldKeys(VK_RIGHT);
  RenderFrame();  // builds the world
  viewer.device().ResetCounters();
  for (auto _ : state) RenderFrame();

  const auto iterations = static_cast<std::uint64_t>(state.iterations());
  const auto frames = static_cast<double>(iterations);
  const NullDevice& device = viewer.device();
  if (device.presents != iterations || device.draws != 3 * iterations) {
    state.SkipWithError("a frame did not draw the ground and two sprites and present");
  }
  state.counters["device_calls"] = static_cast<double>(device.calls) / frames;
  state.counters["draws"] = static_cast<double>(device.draws) / frames;
  benchmark::DoNotOptimize(device.vertex_checksum);
}
BENCHMARK(BM_ViewerFrame_Orbiting);

// The first frame: the world is generated and its mesh built (the texture
// loads fail at once here, so file and decoding costs are not included).
void BM_ViewerFrame_First(benchmark::State& state) {
  ViewerOnNullDevice viewer;
  for (auto _ : state) {
    g_worldPending = true;
    RenderFrame();
  }
  state.counters["records"] = g_mapVertexCount;
}
BENCHMARK(BM_ViewerFrame_First);

// The platform's C runtime (time, PELTO_TIME) reads its settings from the run.
[[maybe_unused]] const bool kRunInstalled = [] {
  static pelto::platform::SettingsOnlyRun run;
  pelto::platform::InstallRun(run);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
