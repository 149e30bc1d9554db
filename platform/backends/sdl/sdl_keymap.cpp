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

// The keys besides letters and digits. Left and right modifiers both give
// the generic VK, as GetAsyncKeyState(VK_SHIFT) sees them; keypad Enter is
// VK_RETURN, as on Windows.
constexpr KeyPair kNamedKeys[] = {
    {SDL_SCANCODE_LEFT, VK_LEFT},     {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_UP, VK_UP},         {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_SPACE, VK_SPACE},   {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_RETURN, VK_RETURN}, {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_TAB, VK_TAB},       {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},  {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL}, {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},     {SDL_SCANCODE_RALT, VK_MENU},
};

// SDL numbers the letters A..Z in one run and the digit row 1..9, 0 in
// another; a letter's or digit's VK code is its ASCII character.
static_assert(SDL_SCANCODE_Z - SDL_SCANCODE_A == 'Z' - 'A');
static_assert(SDL_SCANCODE_9 - SDL_SCANCODE_1 == '9' - '1' && SDL_SCANCODE_0 == SDL_SCANCODE_9 + 1);

constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> BuildTable() {
  std::array<std::uint8_t, SDL_NUM_SCANCODES> table{};
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    table[SDL_SCANCODE_A + (letter - 'A')] = static_cast<std::uint8_t>(letter);
  }
  for (char digit = '1'; digit <= '9'; ++digit) {
    table[SDL_SCANCODE_1 + (digit - '1')] = static_cast<std::uint8_t>(digit);
  }
  table[SDL_SCANCODE_0] = '0';
  for (const KeyPair& pair : kNamedKeys) table[pair.scancode] = pair.virtual_key;
  return table;
}

constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> kTable = BuildTable();

}  // namespace

int VirtualKeyForScancode(int scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return kTable[static_cast<std::size_t>(scancode)];
}

}  // namespace pelto::platform
