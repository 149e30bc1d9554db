// The browser's key codes (KeyboardEvent.code) to virtual keys: the keys the
// viewer steers with, letters and digits by position, and what is not ours.
#include "backends/web/web_keymap.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace pelto::platform {
namespace {

TEST(WebKeymapTest, MapsKeyPositionsToVirtualKeys) {
  const struct {
    const char* code;
    int virtual_key;
  } cases[] = {
      {"ArrowLeft", VK_LEFT},
      {"ArrowRight", VK_RIGHT},
      {"ArrowUp", VK_UP},
      {"ArrowDown", VK_DOWN},
      {"KeyA", 'A'},
      {"KeyZ", 'Z'},
      {"Space", VK_SPACE},
      {"Escape", VK_ESCAPE},
      {"Digit0", '0'},
      {"Digit9", '9'},
      {"ShiftRight", VK_SHIFT},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyForDomCode(c.code), c.virtual_key) << c.code;
}

TEST(WebKeymapTest, UnknownCodesAreNotKeys) {
  for (const char* code : {"", "Key", "Keya", "KeyAA", "Key[", "Digit", "DigitA", "Digit10",
                           "arrowleft", "F1", "Numpad1", "IntlBackslash"}) {
    EXPECT_EQ(VirtualKeyForDomCode(code), 0) << '"' << code << '"';
  }
}

TEST(WebKeymapTest, PageTakesOnlyTheSteeringKeysAndNoCombinations) {
  for (int vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, int{'A'}, int{'Z'}, VK_SPACE, VK_ESCAPE}) {
    EXPECT_TRUE(PageTakesKey(vk, false)) << vk;
    EXPECT_FALSE(PageTakesKey(vk, true)) << vk << " with Ctrl, Alt or Meta";
  }
  for (int vk : {VK_TAB, VK_RETURN, VK_BACK, VK_SHIFT, VK_CONTROL, VK_MENU, int{'F'}, int{'R'},
                 int{'0'}, 0}) {
    EXPECT_FALSE(PageTakesKey(vk, false)) << vk;
  }
}

}  // namespace
}  // namespace pelto::platform
