// The two ways the benchmark draws its scene: through pelto's Direct3D 9
// device, and with plain GL on the same kind of context. Each run draws
// `frames` frames of the scene and times, on the calling thread, the calls
// from the first box's state change to the last box's draw of every frame.
#ifndef PELTO_BENCH_DRAW_CALLS_DRAW_RUNS_H_
#define PELTO_BENCH_DRAW_CALLS_DRAW_RUNS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "bench/draw_calls/device_draws.h"
#include "bench/draw_calls/draw_call_scene.h"

namespace pelto::draw_calls {

struct RunResult {
  DrawTimes times;
  std::vector<std::uint8_t> last_frame;  // 8-bit RGB
};

// Each returns false with *error when it cannot draw.
bool RunPelto(const Scene& scene, int frames, RunResult* result, std::string* error);
bool RunGl(const Scene& scene, int frames, RunResult* result, std::string* error);

}  // namespace pelto::draw_calls

#endif  // PELTO_BENCH_DRAW_CALLS_DRAW_RUNS_H_
