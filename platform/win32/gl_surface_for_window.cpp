#include "win32/gl_surface_for_window.h"

#include "gl/gl_surface.h"
#include "win32/window_system.h"

namespace pelto::platform {

std::unique_ptr<GlSurface> CreateGlSurfaceForWindow(HWND hwnd, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  WindowSystem& system = WindowSystem::Get();
  if (hwnd == nullptr || hwnd == DesktopWindowHandle() || !system.IsWindow(hwnd) ||
      system.backend() == nullptr) {
    *error = hwnd == nullptr ? "no window to draw to (the window was not created)"
                             : "the handle is not a window of this program";
    return nullptr;
  }
  return system.backend()->CreateGlSurface(hwnd, error);
}

}  // namespace pelto::platform
