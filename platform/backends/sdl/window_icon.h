// The window's icon: the figure of the character sprite, the same picture
// the desktop entry's icon shows. Its pixels are cut from assets/chara.png
// at build time (tools/make_icon) and compiled in, so a window gets its
// icon wherever the viewer is run from.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_WINDOW_ICON_H_
#define PELTO_PLATFORM_BACKENDS_SDL_WINDOW_ICON_H_

#include <SDL.h>

namespace pelto::platform {

// The icon is kWindowIconSize pixels a side, RGBA bytes row by row from the
// top, not premultiplied.
extern const int kWindowIconSize;
extern const unsigned char kWindowIconRgba[];

// Sets the icon on `window`. Where the video driver keeps no icons (SDL's
// Wayland driver) nothing happens, and a surface that cannot be made leaves
// the window without one: an icon is not worth failing a run for.
void SetWindowIcon(SDL_Window* window);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_SDL_WINDOW_ICON_H_
