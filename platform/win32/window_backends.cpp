#include <cstdio>
#include <cstdlib>

#include "win32/display_refresh.h"
#include "settings/settings.h"
#include "win32/window_backend.h"

namespace pelto::platform {
namespace {

constexpr VideoBackendEntry kBackends[] = {
#ifdef __EMSCRIPTEN__
    {"web", true, &StartWebBackend},  // the browser build's only backend: the page's canvas
#else
    {"window", true, &StartSdlBackend},
    {"headless", false, &StartHeadlessBackend},
#endif
};

// Any program with the window system links this file (ActiveWindowBackend
// is here), so its settings always know the table.
[[maybe_unused]] const bool kRegistered = (RegisterVideoBackends(kBackends), true);

}  // namespace

std::span<const VideoBackendEntry> WindowBackends() { return kBackends; }

WindowBackend* ActiveWindowBackend() {
  static const std::unique_ptr<WindowBackend> backend = [] {
    const VideoBackendEntry* entry = CurrentSettings().video;
    if (entry == nullptr) return std::unique_ptr<WindowBackend>();
    std::string error;
    std::unique_ptr<WindowBackend> started = entry->start(&error);
    if (!started) {
      // The chosen backend cannot run here (no display, one that does not
      // answer): nothing the program goes on to do could be seen, so the
      // run ends on this one line.
      std::fprintf(stderr, "pelto: %s\n", error.c_str());
      std::exit(1);
    }
    return started;
  }();
  return backend.get();
}

int DisplayRefreshHz() {
  WindowBackend* backend = ActiveWindowBackend();
  return backend != nullptr ? backend->RefreshRateHz() : 0;
}

}  // namespace pelto::platform
