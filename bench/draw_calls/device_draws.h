// The scene drawn through any Direct3D 9 device, as an ordinary program
// draws it: pelto's on Linux, the real one in the Windows build.
#ifndef PELTO_BENCH_DRAW_CALLS_DEVICE_DRAWS_H_
#define PELTO_BENCH_DRAW_CALLS_DEVICE_DRAWS_H_

#include <d3d9.h>

#include <cstdint>
#include <string>

#include "bench/draw_calls/draw_call_scene.h"

namespace pelto::draw_calls {

struct DrawTimes {
  std::int64_t cpu_ns = 0;   // the calling thread's CPU time in the timed calls
  std::int64_t wall_ns = 0;  // and the time that passed meanwhile
  // The time all the frames took, clears and presents included: work a
  // driver does on threads of its own shows here, not in cpu_ns.
  std::int64_t frames_ns = 0;
};

// The clocks the timing reads, in nanoseconds: the calling thread's CPU
// time, and a steady clock. Each program defines them for its system.
std::int64_t ThreadCpuNs();
std::int64_t WallNs();

// Makes the buffers and textures on `device`, draws `frames` frames of the
// scene (each cleared, presented), and lets go of what it made. False with
// *error when something cannot be made or a draw fails.
bool DrawWithDevice(IDirect3DDevice9* device, const Scene& scene, int frames, DrawTimes* times,
                    std::string* error);

}  // namespace pelto::draw_calls

#endif  // PELTO_BENCH_DRAW_CALLS_DEVICE_DRAWS_H_
