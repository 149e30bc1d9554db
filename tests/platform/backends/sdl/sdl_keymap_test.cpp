// SDL scancodes to virtual keys: the keys the viewer steers with, letters and
// digits by position (SDL numbers the digit row 1..9 and then 0), and what is
// not ours, also out of range.
#include "backends/sdl/sdl_keymap.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>
#include <windows.h>

namespace pelto::platform {
namespace {

TEST(SdlKeymapTest, MapsKeyPositionsToVirtualKeys) {
  const struct {
    SDL_Scancode scancode;
    int virtual_key;
  } cases[] = {
      {SDL_SCANCODE_LEFT, VK_LEFT},
      {SDL_SCANCODE_RIGHT, VK_RIGHT},
      {SDL_SCANCODE_UP, VK_UP},
      {SDL_SCANCODE_DOWN, VK_DOWN},
      {SDL_SCANCODE_A, 'A'},
      {SDL_SCANCODE_M, 'M'},
      {SDL_SCANCODE_Z, 'Z'},
      {SDL_SCANCODE_1, '1'},
      {SDL_SCANCODE_9, '9'},
      {SDL_SCANCODE_0, '0'},
      {SDL_SCANCODE_SPACE, VK_SPACE},
      {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
      {SDL_SCANCODE_RETURN, VK_RETURN},
      {SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDL_SCANCODE_TAB, VK_TAB},
      {SDL_SCANCODE_BACKSPACE, VK_BACK},
      {SDL_SCANCODE_LSHIFT, VK_SHIFT},
      {SDL_SCANCODE_RSHIFT, VK_SHIFT},
      {SDL_SCANCODE_LCTRL, VK_CONTROL},
      {SDL_SCANCODE_RCTRL, VK_CONTROL},
      {SDL_SCANCODE_LALT, VK_MENU},
      {SDL_SCANCODE_RALT, VK_MENU},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VirtualKeyForScancode(c.scancode), c.virtual_key) << "scancode " << c.scancode;
  }
}

TEST(SdlKeymapTest, OtherScancodesAreNotKeys) {
  const int others[] = {-1,
                        0,
                        SDL_SCANCODE_A - 1,  // just below the letters
                        SDL_SCANCODE_F1,
                        SDL_SCANCODE_KP_1,
                        SDL_SCANCODE_KP_0,
                        SDL_SCANCODE_MINUS,
                        SDL_SCANCODE_LGUI,
                        SDL_NUM_SCANCODES - 1,
                        SDL_NUM_SCANCODES,
                        100000};
  for (int scancode : others) {
    EXPECT_EQ(VirtualKeyForScancode(scancode), 0) << "scancode " << scancode;
  }
}

}  // namespace
}  // namespace pelto::platform
