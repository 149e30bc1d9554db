// One entry of the table PELTO_VIDEO chooses from, keyed by the value the
// user types. The program (run/window_backends.cpp), layers above,
// defines the table and hands it to ParseSettings.
#ifndef PELTO_PLATFORM_SETTINGS_VIDEO_BACKEND_ENTRY_H_
#define PELTO_PLATFORM_SETTINGS_VIDEO_BACKEND_ENTRY_H_

#include <memory>
#include <string>

namespace pelto::platform {

class WindowBackend;  // win32/window_backend.h
struct WindowParams;  // win32/window_backend.h

struct VideoBackendEntry {
  const char* key;  // the PELTO_VIDEO value
  // Shows windows on a display: chosen when PELTO_VIDEO is unset and a
  // display is, and paced to the display (vsync) unless PELTO_PRESENT says.
  bool on_display;
  // Starts the backend for the first window; null, with *error, when it
  // cannot run here.
  std::unique_ptr<WindowBackend> (*start)(const WindowParams& first_window, std::string* error);
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_SETTINGS_VIDEO_BACKEND_ENTRY_H_
