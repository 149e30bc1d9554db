/*
 * Holds the process's single window backend, which the first StartWindowBackend call creates and
 * the other functions use only if it exists.
 */
#include "win32/window_backend.h"

#include <cstdio>
#include <cstdlib>

#include "settings/settings.h"
#include "settings/video_backends.h"
#include "win32/display_refresh.h"

namespace pelto::platform {
namespace {

// A function-local static, so it is ready whenever it is first asked for. It owns the backend;
// callers get plain pointers they must not delete.
std::unique_ptr<WindowBackend>& Started() {
  static std::unique_ptr<WindowBackend> backend;
  return backend;
}

}  // namespace

WindowBackend* StartWindowBackend(const WindowParams& first_window) {
  std::unique_ptr<WindowBackend>& backend = Started();
  // A second window comes through here, and its parameters are ignored.
  if (backend != nullptr) return backend.get();
  const VideoBackendEntry* entry = CurrentSettings().video;
  if (entry == nullptr) return nullptr;
  std::string error;
  backend = entry->start(first_window, &error);
  if (backend == nullptr) {
    std::fprintf(stderr, "pelto: %s\n", error.c_str());
    std::exit(1);
  }
  return backend.get();
}

void FinishWindowBackendWork() {
  if (WindowBackend* backend = Started().get()) backend->FinishBackgroundWork();
}

int DisplayRefreshHz() {
  WindowBackend* backend = Started().get();  // none before the first window
  return backend != nullptr ? backend->RefreshRateHz() : 0;
}

}  // namespace pelto::platform
