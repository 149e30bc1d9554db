#include "backends/sdl/window_icon.h"

#include "backends/sdl/sdl_api.h"

namespace pelto::platform {

void SetWindowIcon(SDL_Window* window) {
  // SDL only reads the pixels, while the icon is set; the cast drops a const
  // its interface lacks.
  SDL_Surface* icon = Sdl().SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32,
      kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  Sdl().SDL_SetWindowIcon(window, icon);
  Sdl().SDL_FreeSurface(icon);
}

}  // namespace pelto::platform
