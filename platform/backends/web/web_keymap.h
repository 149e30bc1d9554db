// The page's key codes (KeyboardEvent.code, which names a key's position)
// to Windows virtual-key codes.
#ifndef PELTO_PLATFORM_BACKENDS_WEB_WEB_KEYMAP_H_
#define PELTO_PLATFORM_BACKENDS_WEB_WEB_KEYMAP_H_

#include <string_view>

namespace pelto::platform {

// The virtual-key code for a KeyboardEvent.code value such as "ArrowLeft",
// "KeyA" or "Digit1", or 0 for a key the table does not know.
int VirtualKeyForDomCode(std::string_view code);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_WEB_WEB_KEYMAP_H_
