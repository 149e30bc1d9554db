// Whether a local X server is there at all, found without speaking X. When
// DISPLAY names a server that is gone, SDL's start fails within a few
// milliseconds, and work started beside it for the window (the GL context,
// tens of milliseconds of CPU) would only be waited for and thrown away.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_X11_SERVER_PROBE_H_
#define PELTO_PLATFORM_BACKENDS_SDL_X11_SERVER_PROBE_H_

#include <string>

namespace pelto::platform::x11 {

// True when `display` names a server on this machine (":N", ":N.S",
// "unix:N") and neither of Xlib's local sockets for it, in the abstract
// namespace and in `socket_dir`, takes a connection. False for any other
// form of name (a host, a socket path), which only Xlib can judge.
bool LocalServerIsGone(const std::string& display,
                       const std::string& socket_dir = "/tmp/.X11-unix");

}  // namespace pelto::platform::x11

#endif  // PELTO_PLATFORM_BACKENDS_SDL_X11_SERVER_PROBE_H_
