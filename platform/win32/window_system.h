// The state behind the Win32 functions: registered classes, windows, the
// thread's message queue and the key state. One instance per process; all
// of it is used from the one thread that creates the windows, as the viewer
// does, so nothing is locked.
#ifndef PELTO_PLATFORM_WIN32_WINDOW_SYSTEM_H_
#define PELTO_PLATFORM_WIN32_WINDOW_SYSTEM_H_

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "win32/key_state.h"
#include "win32/update_regions.h"
#include "win32/window_backend.h"

namespace pelto::platform {

struct WindowClassRecord {
  ATOM atom = 0;
  std::string name;
  WNDPROC proc = nullptr;
  UINT style = 0;
  HINSTANCE instance = nullptr;
  HBRUSH background = nullptr;
};

struct WindowRecord {
  ATOM class_atom = 0;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  bool visible = false;
  bool minimized = false;   // as the backend last reported it
  bool destroying = false;  // inside DestroyWindow
};

// The desktop's pseudo handle: a valid parent, never a real window.
HWND DesktopWindowHandle();

// The names of the member functions below are those of the Win32 functions
// they implement; <windows.h>'s generic-name macros turn them into the A
// names (RegisterClassA, ...) everywhere alike.
class WindowSystem final : private BackendEvents {
 public:
  static WindowSystem& Get();

  // Windows and classes.
  ATOM RegisterClass(const WNDCLASSEXA& wc);
  // Fails while a window of the class exists.
  BOOL UnregisterClass(LPCSTR class_name);
  HWND CreateWindow(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param);
  BOOL ShowWindow(HWND hwnd, int show_cmd);
  BOOL DestroyWindow(HWND hwnd);
  bool IsWindow(HWND hwnd) const;
  bool IsIconic(HWND hwnd);
  BOOL GetClientRect(HWND hwnd, RECT* rect);
  BOOL GetWindowRect(HWND hwnd, RECT* rect);
  bool IsVisible(HWND hwnd);
  // Every window, in handle order.
  std::vector<HWND> Windows() const;
  // The background brush of the window's class; null for none.
  HBRUSH ClassBackground(HWND hwnd);
  // What waits to be painted (win32/update_regions.h).
  UpdateRegions& updates() { return updates_; }
  // The backend the windows live on; null before the first window (the
  // run starts it for the first; one that cannot start ends the run).
  WindowBackend* backend() const { return backend_; }

  // The message queue.
  BOOL PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void PostQuitMessage(int exit_code);
  LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove);
  BOOL GetMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max);
  LRESULT DispatchMessage(const MSG* msg);

  KeyState& keys() { return keys_; }

 private:
  WindowSystem();

  const WindowClassRecord* FindClass(LPCSTR class_name) const;
  // The lowest atom no class has; 0 when all are taken.
  ATOM FreeClassAtom() const;
  WindowRecord* Find(HWND hwnd);

  // Brings in what has happened since the last look: a quit request from a
  // signal, the backend's events, the key script's messages.
  void Pump();
  bool TakeMatching(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, bool remove);
  // Painting (win32/window_paint.cpp): the whole client area waits to be
  // painted; a WM_PAINT for a visible window of `hwnd`'s filter that has
  // something to paint; under PELTO_FRAMES, the next frame asked of windows
  // that wait to be told to paint.
  void InvalidateClient(HWND hwnd);
  bool TakePaint(MSG* msg, HWND hwnd);
  bool InvalidateForNextFrame();
  void PostKeyMessage(HWND hwnd, int virtual_key, bool down, bool repeat);
  // Where keys without a window of their own go: the newest live window.
  HWND KeyTarget() const;

  // BackendEvents
  void OnKey(HWND hwnd, int virtual_key, bool down, bool repeat) override;
  void OnCloseRequest(HWND hwnd) override;
  void OnResized(HWND hwnd, int client_width, int client_height, bool minimized) override;
  void OnMoved(HWND hwnd, int client_x, int client_y) override;
  void OnFocusLost(HWND hwnd) override;
  void OnExposed(HWND hwnd) override;

  std::vector<WindowClassRecord> classes_;
  std::map<HWND, WindowRecord> windows_;
  std::uintptr_t next_window_ = 0;
  WindowBackend* backend_ = nullptr;
  UpdateRegions updates_;
  long frames_when_invalidated_ = -1;  // presents counted at the last InvalidateForNextFrame

  std::deque<MSG> queue_;
  bool quit_pending_ = false;
  int quit_code_ = 0;

  KeyState keys_;
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_WIN32_WINDOW_SYSTEM_H_
