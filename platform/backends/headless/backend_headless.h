// The headless window backend: windows without a display.
#ifndef PELTO_PLATFORM_BACKENDS_HEADLESS_BACKEND_HEADLESS_H_
#define PELTO_PLATFORM_BACKENDS_HEADLESS_BACKEND_HEADLESS_H_

#include <memory>
#include <string>

#include "win32/window_backend.h"

namespace pelto::platform {

std::unique_ptr<WindowBackend> StartHeadlessBackend(const WindowParams& first_window,
                                                    std::string* error);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_HEADLESS_BACKEND_HEADLESS_H_
