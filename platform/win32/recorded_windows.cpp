/*
 * Keeps one rectangle per window handle, turning the asked-for position and size into edges when a
 * window opens.
 */
#include "win32/recorded_windows.h"

namespace pelto::platform {

void RecordedWindows::Open(HWND hwnd, const WindowParams& params) {
  // x = 10 and width = 640 give left 10 and right 650. Opening a handle that is already recorded
  // replaces its rectangle.
  windows_[hwnd] = RECT{params.x, params.y, params.x + params.width, params.y + params.height};
}

void RecordedWindows::Close(HWND hwnd) { windows_.erase(hwnd); }

bool RecordedWindows::Contains(HWND hwnd) const { return windows_.count(hwnd) != 0; }

RECT RecordedWindows::WindowRect(HWND hwnd) const {
  const auto it = windows_.find(hwnd);
  return it != windows_.end() ? it->second : RECT{};
}

}  // namespace pelto::platform
