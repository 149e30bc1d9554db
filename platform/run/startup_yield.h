// In the browser, start-up runs as tasks of the page, and a task that runs
// long holds up everything else the page does (input, painting, timers).
// So at a phase of start-up that comes 25 ms or more after the last such
// hand-over, the program hands the time back to the browser for one turn of
// its event loop (Asyncify suspends it and resumes it there); more often
// would only add the browser's minimum timer delay to start-up. Natively
// there is nothing to hand back.
#ifndef PELTO_PLATFORM_RUN_STARTUP_YIELD_H_
#define PELTO_PLATFORM_RUN_STARTUP_YIELD_H_

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pelto::platform {

inline void YieldDuringStartup() {
#ifdef __EMSCRIPTEN__
  constexpr double kSliceMs = 25;
  static double slice_start_ms = 0;
  if (emscripten_get_now() - slice_start_ms < kSliceMs) return;
  emscripten_sleep(0);
  slice_start_ms = emscripten_get_now();
#endif
}

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_STARTUP_YIELD_H_
