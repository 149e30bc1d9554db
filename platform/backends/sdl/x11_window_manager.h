// Whether a window manager runs on an X display: an EWMH window manager
// names its check window on the root (_NET_SUPPORTING_WM_CHECK), and only
// then will a frame be put around our windows.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_X11_WINDOW_MANAGER_H_
#define PELTO_PLATFORM_BACKENDS_SDL_X11_WINDOW_MANAGER_H_

#include <X11/Xlib.h>

namespace pelto::platform::x11 {

bool WindowManagerRuns(Display* display);

}  // namespace pelto::platform::x11

#endif  // PELTO_PLATFORM_BACKENDS_SDL_X11_WINDOW_MANAGER_H_
