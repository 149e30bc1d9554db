// Scancodes name key positions, so letters and digits map as on a US layout.
#include "backends/sdl/sdl_keymap.h"

#include <SDL.h>
#include <windows.h>

#include <array>
#include <cstdint>

namespace pelto::platform {
namespace {

struct KeyPair {
  SDL_Scancode scancode;
  std::uint8_t virtual_key;
};

constexpr KeyPair kKeyPairs[] = {
    {SDL_SCANCODE_LEFT, VK_LEFT},        // left arrow
    {SDL_SCANCODE_RIGHT, VK_RIGHT},      // right arrow
    {SDL_SCANCODE_UP, VK_UP},            // up arrow
    {SDL_SCANCODE_DOWN, VK_DOWN},        // down arrow
    {SDL_SCANCODE_A, 'A'},               // letter keys: VK code = upper-case ASCII
    {SDL_SCANCODE_B, 'B'},               // B
    {SDL_SCANCODE_C, 'C'},               // C
    {SDL_SCANCODE_D, 'D'},               // D
    {SDL_SCANCODE_E, 'E'},               // E
    {SDL_SCANCODE_F, 'F'},               // F
    {SDL_SCANCODE_G, 'G'},               // G
    {SDL_SCANCODE_H, 'H'},               // H
    {SDL_SCANCODE_I, 'I'},               // I
    {SDL_SCANCODE_J, 'J'},               // J
    {SDL_SCANCODE_K, 'K'},               // K
    {SDL_SCANCODE_L, 'L'},               // L
    {SDL_SCANCODE_M, 'M'},               // M
    {SDL_SCANCODE_N, 'N'},               // N
    {SDL_SCANCODE_O, 'O'},               // O
    {SDL_SCANCODE_P, 'P'},               // P
    {SDL_SCANCODE_Q, 'Q'},               // Q
    {SDL_SCANCODE_R, 'R'},               // R
    {SDL_SCANCODE_S, 'S'},               // S
    {SDL_SCANCODE_T, 'T'},               // T
    {SDL_SCANCODE_U, 'U'},               // U
    {SDL_SCANCODE_V, 'V'},               // V
    {SDL_SCANCODE_W, 'W'},               // W
    {SDL_SCANCODE_X, 'X'},               // X
    {SDL_SCANCODE_Y, 'Y'},               // Y
    {SDL_SCANCODE_Z, 'Z'},               // Z
    {SDL_SCANCODE_0, '0'},               // digit keys: VK code = ASCII digit
    {SDL_SCANCODE_1, '1'},               // 1
    {SDL_SCANCODE_2, '2'},               // 2
    {SDL_SCANCODE_3, '3'},               // 3
    {SDL_SCANCODE_4, '4'},               // 4
    {SDL_SCANCODE_5, '5'},               // 5
    {SDL_SCANCODE_6, '6'},               // 6
    {SDL_SCANCODE_7, '7'},               // 7
    {SDL_SCANCODE_8, '8'},               // 8
    {SDL_SCANCODE_9, '9'},               // 9
    {SDL_SCANCODE_SPACE, VK_SPACE},      // space bar
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},    // Esc
    {SDL_SCANCODE_RETURN, VK_RETURN},    // main Enter
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},  // keypad Enter: same VK, as on Windows
    {SDL_SCANCODE_TAB, VK_TAB},          // Tab
    {SDL_SCANCODE_BACKSPACE, VK_BACK},   // Backspace
    {SDL_SCANCODE_LSHIFT,
     VK_SHIFT},  // left Shift: the generic VK, as GetAsyncKeyState(VK_SHIFT) sees it
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},   // right Shift
    {SDL_SCANCODE_LCTRL, VK_CONTROL},  // left Ctrl
    {SDL_SCANCODE_RCTRL, VK_CONTROL},  // right Ctrl
    {SDL_SCANCODE_LALT, VK_MENU},      // left Alt (VK_MENU)
    {SDL_SCANCODE_RALT, VK_MENU},      // right Alt / AltGr
};

constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> BuildTable() {
  std::array<std::uint8_t, SDL_NUM_SCANCODES> table{};
  for (const KeyPair& pair : kKeyPairs) table[pair.scancode] = pair.virtual_key;
  return table;
}

constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> kTable = BuildTable();

}  // namespace

int VirtualKeyForScancode(int scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return kTable[static_cast<std::size_t>(scancode)];
}

}  // namespace pelto::platform
