// A look at a Wayland compositor before SDL's driver connects to it. SDL
// 2.26's Wayland driver crashes in its set-up when the compositor offers
// no input seat (weston's headless backend has none), so the globals it
// needs are checked on a connection of our own first.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_WAYLAND_PROBE_H_
#define PELTO_PLATFORM_BACKENDS_SDL_WAYLAND_PROBE_H_

#include <string>

namespace pelto::platform {

// "" when the compositor at `socket` (a path, or a name under
// XDG_RUNTIME_DIR) offers what SDL needs; otherwise why not.
std::string WhyWaylandCannotServe(const std::string& socket);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_SDL_WAYLAND_PROBE_H_
