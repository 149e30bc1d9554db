// Positions, as with SDL's scancodes: letters and digits map as on a US
// layout whatever the user's layout prints on the key.
#include "backends/web/web_keymap.h"

#include <windows.h>

namespace pelto::platform {
namespace {

struct KeyPair {
  std::string_view code;
  int virtual_key;
};

constexpr KeyPair kNamedKeys[] = {
    {"ArrowLeft", VK_LEFT},       {"ArrowRight", VK_RIGHT}, {"ArrowUp", VK_UP},
    {"ArrowDown", VK_DOWN},       {"Space", VK_SPACE},      {"Escape", VK_ESCAPE},
    {"Enter", VK_RETURN},         {"Tab", VK_TAB},          {"Backspace", VK_BACK},
    {"ShiftLeft", VK_SHIFT},      {"ShiftRight", VK_SHIFT}, {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL}, {"AltLeft", VK_MENU},     {"AltRight", VK_MENU},
};

}  // namespace

int VirtualKeyForDomCode(std::string_view code) {
  // "KeyA".."KeyZ" and "Digit0".."Digit9": the VK code is the ASCII character.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return code[3];
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return code[5];
  }
  for (const KeyPair& pair : kNamedKeys) {
    if (pair.code == code) return pair.virtual_key;
  }
  return 0;
}

bool PageTakesKey(int virtual_key, bool with_ctrl_alt_or_meta) {
  if (with_ctrl_alt_or_meta) return false;
  switch (virtual_key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case 'A':
    case 'Z':
    case VK_SPACE:
    case VK_ESCAPE:
      return true;
    default:
      return false;
  }
}

}  // namespace pelto::platform
