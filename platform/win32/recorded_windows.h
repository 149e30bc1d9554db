// Windows that exist only as records of what CreateWindowExA asked for: the
// headless backend's, and the browser's (its canvas has the same client
// size). Their client area defaults to 624 x 441, what a 640 x 480
// overlapped window with standard borders leaves, whatever size was asked.
#ifndef PELTO_PLATFORM_WIN32_RECORDED_WINDOWS_H_
#define PELTO_PLATFORM_WIN32_RECORDED_WINDOWS_H_

#include <windows.h>

#include <map>

#include "settings/settings.h"
#include "win32/window_backend.h"

namespace pelto::platform {

inline constexpr int kRecordedClientWidth = ClientSize{}.width;
inline constexpr int kRecordedClientHeight = ClientSize{}.height;

class RecordedWindows {
 public:
  void Open(HWND hwnd, const WindowParams& params);
  void Close(HWND hwnd);
  bool Contains(HWND hwnd) const;
  // The outer rectangle as asked for; empty for a window not recorded.
  RECT WindowRect(HWND hwnd) const;

 private:
  std::map<HWND, RECT> windows_;
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_WIN32_RECORDED_WINDOWS_H_
