#include <cstdio>

#include "win32/display_refresh.h"
#include "win32/window_backend.h"

namespace pelto::platform {
namespace {

constexpr BackendEntry kBackends[] = {
#ifdef __EMSCRIPTEN__
    {VideoBackend::kWeb, "web", &StartWebBackend},
#else
    {VideoBackend::kWindow, "sdl", &StartSdlBackend},
    {VideoBackend::kHeadless, "headless", &StartHeadlessBackend},
#endif
};

}  // namespace

std::span<const BackendEntry> WindowBackends() { return kBackends; }

WindowBackend* ActiveWindowBackend() {
  static const std::unique_ptr<WindowBackend> backend = [] {
    const VideoBackend wanted = CurrentSettings().video;
    for (const BackendEntry& entry : kBackends) {
      if (entry.video != wanted) continue;
      std::string error;
      std::unique_ptr<WindowBackend> started = entry.start(&error);
      if (!started) std::fprintf(stderr, "pelto: %s\n", error.c_str());
      return started;
    }
    return std::unique_ptr<WindowBackend>();
  }();
  return backend.get();
}

int DisplayRefreshHz() {
  WindowBackend* backend = ActiveWindowBackend();
  return backend != nullptr ? backend->RefreshRateHz() : 0;
}

}  // namespace pelto::platform
