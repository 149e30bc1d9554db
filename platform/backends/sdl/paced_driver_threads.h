// How many rasterizer threads Mesa's software driver (llvmpipe) starts for a
// window whose frames are paced to the display. It starts one per core, and
// each frame that comes after a pause wakes them all: at 60 Hz that costs
// more CPU than drawing the same frames back to back. Four threads draw a
// small window's frame well within a refresh, also on a busy machine (two
// were measured missing 60 Hz there).
#ifndef PELTO_PLATFORM_BACKENDS_SDL_PACED_DRIVER_THREADS_H_
#define PELTO_PLATFORM_BACKENDS_SDL_PACED_DRIVER_THREADS_H_

#include <optional>

namespace pelto::platform {

// The largest client area (pixels) drawn with the reduced thread count.
inline constexpr long kPacedThreadsMaxPixels = 1280L * 720L;

// The LP_NUM_THREADS value to set before the GL driver loads, or none:
// only for paced presents of a small window, and never over the user's own
// LP_NUM_THREADS (`user_threads`, null when unset).
std::optional<int> PacedDriverThreads(bool paced, int client_width, int client_height,
                                      const char* user_threads);

// Sets LP_NUM_THREADS from PacedDriverThreads for the current settings;
// call before the first GL context of the process is made.
void LimitDriverThreadsForPacedWindow(int client_width, int client_height);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_SDL_PACED_DRIVER_THREADS_H_
