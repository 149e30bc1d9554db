// The page's key codes (KeyboardEvent.code, which names a key's position)
// to Windows virtual-key codes.
#ifndef PELTO_PLATFORM_BACKENDS_WEB_WEB_KEYMAP_H_
#define PELTO_PLATFORM_BACKENDS_WEB_WEB_KEYMAP_H_

#include <string_view>

namespace pelto::platform {

// The virtual-key code for a KeyboardEvent.code value such as "ArrowLeft",
// "KeyA" or "Digit1", or 0 for a key the table does not know.
int VirtualKeyForDomCode(std::string_view code);

// Whether the page takes a key press from the browser (preventDefault): only
// the keys the viewer steers with (arrows, A, Z, Space, Esc), and only without
// Ctrl, Alt or Meta, so Tab, the F-keys and the browser's shortcuts still work.
bool PageTakesKey(int virtual_key, bool with_ctrl_alt_or_meta);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_WEB_WEB_KEYMAP_H_
