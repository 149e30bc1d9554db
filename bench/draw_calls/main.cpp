// draw_call_bench: the CPU time a draw call costs, through pelto's device
// and in plain GL, on a frame of many small draws from static vertex and
// index buffers with a texture, a render state and a transform changed
// between them (draw_call_scene.h).
//
//   draw_call_bench pelto|gl
//
// DRAW_CALLS_FRAMES (default 60) and DRAW_CALLS_PER_FRAME (default 2000)
// set the work. Prints one line:
//   draw_call_bench: program=P frames=F per_frame=D cpu_ns_per_draw=C wall_ns_per_draw=W
//   frames_ns_per_draw=T coverage=V
// C and W are the calling thread's CPU time and the time passed, per draw,
// over the timed calls; T is the time the frames took, clears and presents
// (waiting for the driver) included, per draw; V is the fraction of the last
// frame's pixels drawn, which is the same for both programs when they drew
// the same. Exit 1 when
// the scene cannot be drawn, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "bench/draw_calls/draw_runs.h"

namespace pelto::draw_calls {

std::int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t WallNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace pelto::draw_calls

namespace {

// A positive count from the environment, `fallback` when unset; -1 when bad.
long CountFrom(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 1000000) {
    std::fprintf(stderr, "draw_call_bench: %s=%s is not a count from 1 to 1000000\n", name, text);
    return -1;
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pelto::draw_calls;
  const bool pelto = argc == 2 && std::strcmp(argv[1], "pelto") == 0;
  const bool gl = argc == 2 && std::strcmp(argv[1], "gl") == 0;
  if (!pelto && !gl) {
    std::fprintf(stderr, "usage: draw_call_bench pelto|gl\n");
    return 2;
  }
  const long frames = CountFrom("DRAW_CALLS_FRAMES", 60);
  const long per_frame = CountFrom("DRAW_CALLS_PER_FRAME", 2000);
  if (frames < 0 || per_frame < 0) return 2;

  const Scene scene = MakeScene(static_cast<int>(per_frame));
  RunResult result;
  std::string error;
  const bool drawn = pelto ? RunPelto(scene, static_cast<int>(frames), &result, &error)
                           : RunGl(scene, static_cast<int>(frames), &result, &error);
  if (!drawn) {
    std::fprintf(stderr, "draw_call_bench: %s\n", error.c_str());
    return 1;
  }
  const double draws = static_cast<double>(frames) * static_cast<double>(per_frame);
  const DrawTimes& t = result.times;
  std::printf(
      "draw_call_bench: program=%s frames=%ld per_frame=%ld cpu_ns_per_draw=%.1f "
      "wall_ns_per_draw=%.1f frames_ns_per_draw=%.1f coverage=%.4f\n",
      pelto ? "pelto" : "gl", frames, per_frame, static_cast<double>(t.cpu_ns) / draws,
      static_cast<double>(t.wall_ns) / draws, static_cast<double>(t.frames_ns) / draws,
      Coverage(result.last_frame));
  return 0;
}
