// gl_baseline: the viewer's default scene drawn as directly as GL 3.3 allows,
// headless, so that the viewer's frame time divided by this one's shows what
// the Direct3D 9 layer costs. It draws the same vertex arrays (built with the
// viewer's own BuildMapMesh and BuildSprite, the map seeded the same way),
// with the same number of draw calls, states, back-buffer size and an
// equivalent shader, and orbits the camera by 0.01 radians a frame as the
// viewer does with Right held.
//
// Run it from the folder holding tile.bmp and chara.png. It reads
// PELTO_FRAMES (default 600), PELTO_TIME and PELTO_STATS like the viewer, and
// prints its stats in the viewer's line format with the prefix "gl_baseline:".
// GL_BASELINE_GROUND=once (default) keeps the ground in a static buffer;
// every_frame sends it with glBufferData on every frame.
// GL_BASELINE_CONTEXT_ONLY=1 makes the GL context and exits at once: the
// start-up that any GL program on the machine pays. PELTO_SCREENSHOT
// (a plain .png path) gets the last frame, to compare with the viewer's.
#include <d3dx9.h>
#include <pelto_crt.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "bench/baseline/gl_scene.h"
#include "bench/baseline/headless_gl.h"
#include "bench/baseline/image_files.h"
#include "host/settings_only_run.h"
#include "run/frame_stats.h"
#include "settings/settings.h"
#include "world/map_mesh.h"
#include "world/sprites.h"
#include "world/world.h"

namespace {

using pelto::baseline::BgraImage;
using pelto::baseline::GlScene;
using pelto::baseline::GroundUpload;

constexpr int kBackBufferWidth = 624;
constexpr int kBackBufferHeight = 441;
constexpr long kDefaultFrames = 600;

std::int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Taken before anything else runs in main, like the viewer's process start.
const std::int64_t g_start_ns = NowNs();

struct Mark {
  const char* name;
  std::int64_t at_ns;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "gl_baseline: %s\n", message.c_str());
  return 1;
}

// The same camera as the viewer's: eye at (d cos a, h, d sin a) looking at
// the origin, a left-handed look-at with y up.
D3DXMATRIX ViewFor(float angle) {
  constexpr float kHeight = 3.0f;
  constexpr float kDistance = -7.5f;
  const D3DXVECTOR3 eye(static_cast<float>(std::cos(static_cast<double>(angle)) * kDistance),
                        kHeight,
                        static_cast<float>(std::sin(static_cast<double>(angle)) * kDistance));
  const D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  return view;
}

// The viewer's map for its seed, and its mesh.
int BuildGround(MapCell (&cells)[kMapCellCount], MapVertex* records) {
  pelto::crt::Srand(static_cast<unsigned int>(pelto::crt::Time(nullptr)));
  for (MapCell& cell : cells) {
    const int r = pelto::crt::Rand() % 10;
    cell = r < 8 ? kGrassCell : (r == 8 ? kBlockCell : kFlowerCell);
  }
  return BuildMapMesh(cells, kMapCellCount, kMapSide, records, kMapVertexCapacity);
}

std::string WithOurPrefix(const std::string& line) {
  return "gl_baseline" + line.substr(line.find(':'));
}

}  // namespace

int main() {
  pelto::platform::Settings parsed;
  std::string error;
  if (!pelto::platform::ParseSettings({}, &parsed, &error)) {
    std::fprintf(stderr, "gl_baseline: %s\n", error.c_str());
    return 2;
  }
  // The platform's C runtime reads PELTO_TIME from the run.
  static pelto::platform::SettingsOnlyRun run(std::move(parsed));
  pelto::platform::InstallRun(run);
  const pelto::platform::Settings& settings = run.settings();
  GroundUpload upload = GroundUpload::kOnce;
  if (const char* mode = std::getenv("GL_BASELINE_GROUND")) {
    if (std::strcmp(mode, "every_frame") == 0) {
      upload = GroundUpload::kEveryFrame;
    } else if (std::strcmp(mode, "once") != 0) {
      std::fprintf(stderr, "gl_baseline: GL_BASELINE_GROUND=%s is not once or every_frame\n", mode);
      return 2;
    }
  }
  bool context_only = false;
  if (const char* value = std::getenv("GL_BASELINE_CONTEXT_ONLY")) {
    context_only = std::strcmp(value, "1") == 0;
    if (!context_only && std::strcmp(value, "0") != 0) {
      std::fprintf(stderr, "gl_baseline: GL_BASELINE_CONTEXT_ONLY=%s is not 1 or 0\n", value);
      return 2;
    }
  }
  const long frames = settings.frames.value_or(kDefaultFrames);
  std::vector<Mark> marks;
  marks.reserve(8);

  pelto::baseline::HeadlessGl gl;
  if (!gl.Create(&error)) return Fail(error);
  marks.push_back({"context", NowNs()});
  if (context_only) return 0;

  GlScene scene;
  if (!scene.CreateTarget(kBackBufferWidth, kBackBufferHeight, &error)) return Fail(error);
  if (!scene.CreateShader(&error)) return Fail(error);
  marks.push_back({"shaders", NowNs()});

  BgraImage tiles;
  BgraImage sprite;
  if (!pelto::baseline::ReadBmpFile("./tile.bmp", &tiles, &error)) return Fail(error);
  if (!pelto::baseline::ReadPngFile("./chara.png", &sprite, &error)) return Fail(error);
  scene.CreateTextures(tiles, sprite);
  marks.push_back({"textures", NowNs()});

  static MapCell cells[kMapCellCount];
  static MapVertex records[kMapVertexCapacity];
  const int record_count = BuildGround(cells, records);
  scene.CreateGround(records, record_count, upload);
  marks.push_back({"map", NowNs()});

  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 4.0f / 3.0f, 1.0f, 100.0f);

  std::vector<std::int64_t> presents;
  presents.reserve(static_cast<std::size_t>(frames));
  float angle = 0.0f;
  for (long frame = 1; frame <= frames; ++frame) {
    angle += 0.01f;
    MapVertex sprites[8];
    BuildSprite(angle, 0.0f, 0.0f, sprites);
    BuildSprite(angle, 1.0f, 1.0f, sprites + 4);
    scene.DrawFrame(ViewFor(angle), projection, sprites);
    presents.push_back(NowNs());
    if (frame == 1) marks.push_back({"first_draw", presents.back()});
  }

  if (settings.screenshot) {
    const auto rgb = scene.ReadRgb(kBackBufferWidth, kBackBufferHeight);
    if (!pelto::baseline::WriteRgbPng(settings.screenshot->path, rgb, kBackBufferWidth,
                                      kBackBufferHeight, &error)) {
      return Fail(error);
    }
  }
  if (settings.stats >= 2) {
    std::string line = "gl_baseline: startup";
    for (const Mark& mark : marks) {
      char value[64];
      std::snprintf(value, sizeof value, " %s_ms=%.3f", mark.name,
                    static_cast<double>(mark.at_ns - g_start_ns) / 1e6);
      line += value;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "gl_baseline: renderer=%s\n",
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  }
  if (settings.stats >= 1) {
    const auto stats = pelto::platform::ComputeFrameStats(g_start_ns, presents);
    std::fprintf(stderr, "%s\n", WithOurPrefix(pelto::platform::FormatStatsLine(stats)).c_str());
  }
  return 0;
}
