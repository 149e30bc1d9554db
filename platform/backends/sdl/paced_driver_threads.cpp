#include "backends/sdl/paced_driver_threads.h"

#include <cstdlib>
#include <string>

#include "host/run.h"
#include "text/decimal_text.h"

namespace pelto::platform {

std::optional<int> PacedDriverThreads(bool paced, int client_width, int client_height,
                                      const char* user_threads) {
  if (!paced || user_threads != nullptr) return std::nullopt;
  if (client_width <= 0 || client_height <= 0) return std::nullopt;
  if (static_cast<long>(client_width) * client_height > kPacedThreadsMaxPixels) {
    return std::nullopt;
  }
  return 4;
}

void LimitDriverThreadsForPacedWindow(int client_width, int client_height) {
  const std::optional<int> threads =
      PacedDriverThreads(CurrentSettings().present == PresentMode::kVsync, client_width,
                         client_height, std::getenv("LP_NUM_THREADS"));
  // Start-up is single-threaded here, so changing the environment is safe.
  if (threads) setenv("LP_NUM_THREADS", DecimalText(*threads).c_str(), 0);
}

}  // namespace pelto::platform
