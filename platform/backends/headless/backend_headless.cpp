// The headless window backend: no display at all. Windows exist only as
// records (win32/recorded_windows.h); their client area is PELTO_CLIENT_SIZE
// (624 x 441 unless set), whatever size was asked. There are no events:
// input comes from the key script alone. The GL surface is an EGL
// surfaceless context of the client size.
//
// Supported: everything the interface asks. Not supported: resizing (the
// client size is fixed), a display refresh (unknown, so paced presents run
// at 60 Hz).
#include "backends/headless/backend_headless.h"

#include <ctime>

#include "host/run.h"
#include "win32/recorded_windows.h"

namespace pelto::platform {
namespace {

class HeadlessBackend final : public WindowBackend {
 public:
  bool OpenWindow(HWND hwnd, const WindowParams& params, std::string*) override {
    windows_.Open(hwnd, params);
    return true;
  }
  void CloseWindow(HWND hwnd) override { windows_.Close(hwnd); }
  void SetVisible(HWND, bool) override {}
  void Minimize(HWND) override {}

  void GetClientSize(HWND, int* width, int* height) override {
    *width = CurrentSettings().client_size.width;
    *height = CurrentSettings().client_size.height;
  }
  void GetWindowRect(HWND hwnd, RECT* rect) override { *rect = windows_.WindowRect(hwnd); }

  void PumpEvents(BackendEvents&) override {}
  void WaitForEvents(int timeout_ms) override {
    const timespec wait{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    nanosleep(&wait, nullptr);  // a signal cuts it short
  }

  std::unique_ptr<GlSurface> CreateGlSurface(HWND hwnd, std::string* error) override {
    if (!windows_.Contains(hwnd)) {
      *error = "no such window";
      return nullptr;
    }
    const ClientSize& size = CurrentSettings().client_size;
    return CreateSurfacelessGlSurface(size.width, size.height, error);
  }
  int RefreshRateHz() override { return 0; }

 private:
  RecordedWindows windows_;
};

}  // namespace

std::unique_ptr<WindowBackend> StartHeadlessBackend(const WindowParams&, std::string*) {
  return std::make_unique<HeadlessBackend>();
}

}  // namespace pelto::platform
