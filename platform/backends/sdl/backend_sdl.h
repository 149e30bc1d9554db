// The SDL window backend: desktop windows through SDL2. Its start sets the
// GL driver's thread count for the first window's size before SDL (and with
// it the driver) loads.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_BACKEND_SDL_H_
#define PELTO_PLATFORM_BACKENDS_SDL_BACKEND_SDL_H_

#include <memory>
#include <string>

#include "win32/window_backend.h"

namespace pelto::platform {

std::unique_ptr<WindowBackend> StartSdlBackend(const WindowParams& first_window,
                                               std::string* error);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_SDL_BACKEND_SDL_H_
