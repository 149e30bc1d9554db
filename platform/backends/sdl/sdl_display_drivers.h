// Starting SDL's video on a real display: only the x11 and wayland drivers
// are tried, for the display variables that are set, so that a display that
// is named but does not answer is an error rather than SDL's silent fallback
// to a driver that shows nothing.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_SDL_DISPLAY_DRIVERS_H_
#define PELTO_PLATFORM_BACKENDS_SDL_SDL_DISPLAY_DRIVERS_H_

#include <string>

namespace pelto::platform {

// Initialises SDL's video subsystem with the first driver that opens. False,
// with a one-line *error naming the display variables, their values and
// what to do, when none does.
bool StartSdlDisplayDriver(std::string* error);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_SDL_SDL_DISPLAY_DRIVERS_H_
