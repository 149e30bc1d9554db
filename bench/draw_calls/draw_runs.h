// The two ways the benchmark draws its scene: through pelto's Direct3D 9
// device, and with plain GL on the same kind of context. Each run draws
// `frames` frames of the scene and times, on the calling thread, the calls
// from the first box's state change to the last box's draw of every frame.
#ifndef PELTO_BENCH_DRAW_CALLS_DRAW_RUNS_H_
#define PELTO_BENCH_DRAW_CALLS_DRAW_RUNS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "bench/draw_calls/draw_call_scene.h"

namespace pelto::draw_calls {

struct RunResult {
  std::int64_t cpu_ns = 0;               // the calling thread's CPU time in the timed calls
  std::int64_t wall_ns = 0;              // and the time that passed meanwhile
  std::vector<std::uint8_t> last_frame;  // 8-bit RGB, rows from the top
};

// Each returns false with *error when it cannot draw.
bool RunPelto(const Scene& scene, int frames, RunResult* result, std::string* error);
bool RunGl(const Scene& scene, int frames, RunResult* result, std::string* error);

// CLOCK_THREAD_CPUTIME_ID and CLOCK_MONOTONIC, in nanoseconds.
std::int64_t ThreadCpuNs();
std::int64_t WallNs();

}  // namespace pelto::draw_calls

#endif  // PELTO_BENCH_DRAW_CALLS_DRAW_RUNS_H_
