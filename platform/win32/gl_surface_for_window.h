// The GL surface of a window made by CreateWindowExA, from the window
// backend that opened it. The Direct3D device draws on it.
#ifndef PELTO_PLATFORM_WIN32_GL_SURFACE_FOR_WINDOW_H_
#define PELTO_PLATFORM_WIN32_GL_SURFACE_FOR_WINDOW_H_

#include <windows.h>

#include <memory>
#include <string>

#include "gl/gl_surface.h"

namespace pelto::platform {

// Returns null and sets *error when the window is unknown or no GL 3.3
// context can be had.
std::unique_ptr<GlSurface> CreateGlSurfaceForWindow(HWND hwnd, std::string* error);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_WIN32_GL_SURFACE_FOR_WINDOW_H_
