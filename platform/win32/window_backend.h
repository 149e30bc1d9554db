// The small interface behind which a window backend lives, and the start of
// the one PELTO_VIDEO picks at run time. The Win32 layer (classes, windows,
// the message queue, key state) is the same for every backend; a backend
// only opens native windows, reports their events and makes their GL
// surfaces.
#ifndef PELTO_PLATFORM_WIN32_WINDOW_BACKEND_H_
#define PELTO_PLATFORM_WIN32_WINDOW_BACKEND_H_

#include <windows.h>

#include <memory>
#include <string>

#include "gl/gl_surface.h"

namespace pelto::platform {

// What a backend's event pump reports; the Win32 layer turns each into
// messages and key state.
class BackendEvents {
 public:
  virtual void OnKey(HWND hwnd, int virtual_key, bool down, bool repeat) = 0;
  // The user asked to close the window (close box, window manager).
  virtual void OnCloseRequest(HWND hwnd) = 0;
  virtual void OnResized(HWND hwnd, int client_width, int client_height, bool minimized) = 0;
  virtual void OnMoved(HWND hwnd, int client_x, int client_y) = 0;
  // Keys held while the window had the focus are released.
  virtual void OnFocusLost(HWND hwnd) = 0;
  // What the window showed was lost (uncovered, or the display forgot it):
  // its client area is to be painted again.
  virtual void OnExposed(HWND hwnd) = 0;

 protected:
  ~BackendEvents() = default;
};

// The window as CreateWindowExA asked for it: outer rectangle, frame included.
struct WindowParams {
  std::string title;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool resizable = false;
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // Opens a hidden native window for `hwnd`. False, with *error, when it cannot.
  virtual bool OpenWindow(HWND hwnd, const WindowParams& params, std::string* error) = 0;
  // The native window goes away; a GL surface made for it stays usable
  // (drawing to nothing) until it is released.
  virtual void CloseWindow(HWND hwnd) = 0;
  virtual void SetVisible(HWND hwnd, bool visible) = 0;
  virtual void Minimize(HWND hwnd) = 0;

  // Logical size of the client area.
  virtual void GetClientSize(HWND hwnd, int* width, int* height) = 0;
  // Outer rectangle in screen coordinates, frame included where known.
  virtual void GetWindowRect(HWND hwnd, RECT* rect) = 0;

  // Reports every event that has arrived, without waiting.
  virtual void PumpEvents(BackendEvents& events) = 0;
  // Waits until an event may have arrived or the time is up.
  virtual void WaitForEvents(int timeout_ms) = 0;

  virtual std::unique_ptr<GlSurface> CreateGlSurface(HWND hwnd, std::string* error) = 0;
  // Hz of the display, 0 when unknown.
  virtual int RefreshRateHz() = 0;
  // Pixels of the display; false when there is none or it does not say.
  virtual bool DisplaySize(int* /*width*/, int* /*height*/) { return false; }

  // Waits for work the backend runs on threads of its own. Called when the
  // program's run is over, before the exit handlers: a thread still inside
  // the GL driver then would meet the driver's libraries being torn down.
  virtual void FinishBackgroundWork() {}
};

// The backends are libraries above this one (backends/); the program puts
// their table together, and its run (host/run.h) starts the settings'
// choice for the first window.

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_WIN32_WINDOW_BACKEND_H_
