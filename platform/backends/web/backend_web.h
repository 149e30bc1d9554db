// The web window backend: the browser page's canvas.
#ifndef PELTO_PLATFORM_BACKENDS_WEB_BACKEND_WEB_H_
#define PELTO_PLATFORM_BACKENDS_WEB_BACKEND_WEB_H_

#include <memory>
#include <string>

#include "win32/window_backend.h"

namespace pelto::platform {

std::unique_ptr<WindowBackend> StartWebBackend(const WindowParams& first_window,
                                               std::string* error);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_WEB_BACKEND_WEB_H_
