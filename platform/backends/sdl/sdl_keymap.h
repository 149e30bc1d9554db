// SDL scancodes to Windows virtual-key codes.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_SDL_KEYMAP_H_
#define PELTO_PLATFORM_BACKENDS_SDL_SDL_KEYMAP_H_

namespace pelto::platform {

// The virtual-key code for an SDL_Scancode value, or 0 for a key the table
// does not know (and for any value out of range).
int VirtualKeyForScancode(int scancode);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_SDL_SDL_KEYMAP_H_
