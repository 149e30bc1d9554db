// GetAsyncKeyState's two bits from the real keyboard and the key script, and
// the script's key messages.
#include "win32/key_state.h"

#include <gtest/gtest.h>

namespace pelto::platform {
namespace {

constexpr SHORT kHeld = static_cast<SHORT>(0x8000);
constexpr SHORT kPressed = 0x0001;
constexpr SHORT kHeldAndPressed = static_cast<SHORT>(0x8001);

TEST(KeyStateTest, RealKeyPressedBitIsClearedByTheQuery) {
  KeyState keys;
  EXPECT_EQ(keys.Query(VK_SPACE, 1), 0);
  keys.OnRealKey(VK_SPACE, true);
  EXPECT_EQ(keys.Query(VK_SPACE, 1), kHeldAndPressed);
  EXPECT_EQ(keys.Query(VK_SPACE, 1), kHeld);  // still down, no new press
  keys.OnRealKey(VK_SPACE, true);             // auto-repeat is not a new press
  EXPECT_EQ(keys.Query(VK_SPACE, 2), kHeld);
  keys.OnRealKey(VK_SPACE, false);
  EXPECT_EQ(keys.Query(VK_SPACE, 2), 0);
}

TEST(KeyStateTest, PressAndReleaseBetweenQueriesIsReported) {
  KeyState keys;
  keys.OnRealKey('A', true);
  keys.OnRealKey('A', false);
  EXPECT_EQ(keys.Query('A', 1), kPressed);
  EXPECT_EQ(keys.Query('A', 1), 0);
}

TEST(KeyStateTest, EachKeyHasItsOwnPressedBit) {
  KeyState keys;
  keys.OnRealKey(VK_LEFT, true);
  keys.OnRealKey(VK_RIGHT, true);
  EXPECT_EQ(keys.Query(VK_LEFT, 1), kHeldAndPressed);
  EXPECT_EQ(keys.Query(VK_RIGHT, 1), kHeldAndPressed);
}

TEST(KeyStateTest, FocusLossReleasesButKeepsAPendingPress) {
  KeyState keys;
  keys.OnRealKey(VK_UP, true);
  keys.ReleaseRealKeys();
  EXPECT_EQ(keys.Query(VK_UP, 1), kPressed);
}

TEST(KeyStateTest, OutOfRangeKeysAreZero) {
  KeyState keys;
  keys.OnRealKey(-1, true);
  keys.OnRealKey(256, true);
  EXPECT_EQ(keys.Query(-1, 1), 0);
  EXPECT_EQ(keys.Query(0, 1), 0);
  EXPECT_EQ(keys.Query(256, 1), 0);
  EXPECT_EQ(keys.Query(0x7FFFFFFF, 1), 0);
}

TEST(KeyStateTest, ScriptHoldsKeysDuringTheirFrames) {
  KeyState keys;
  keys.SetScript({{VK_LEFT, 3, 5}});
  // One query per frame, as the viewer polls.
  const SHORT expected[] = {0, 0, kHeldAndPressed, kHeld, kHeld, 0, 0};
  for (long frame = 1; frame <= 7; ++frame) {
    EXPECT_EQ(keys.Query(VK_LEFT, frame), expected[frame - 1]) << "frame " << frame;
  }
}

TEST(KeyStateTest, ScriptPressBitOncePerRangeAndSurvivesUnqueriedFrames) {
  KeyState keys;
  keys.SetScript({{VK_SPACE, 2, 2}, {VK_SPACE, 3, 4}, {VK_SPACE, 8, 8}});
  EXPECT_EQ(keys.Query(VK_SPACE, 2), kHeldAndPressed);
  EXPECT_EQ(keys.Query(VK_SPACE, 2), kHeld);            // second query in the same frame
  EXPECT_EQ(keys.Query(VK_SPACE, 3), kHeldAndPressed);  // adjacent range: a new press
  EXPECT_EQ(keys.Query(VK_SPACE, 4), kHeld);
  // Not queried during frame 8: the press is still reported afterwards.
  EXPECT_EQ(keys.Query(VK_SPACE, 9), kPressed);
  EXPECT_EQ(keys.Query(VK_SPACE, 10), 0);
}

TEST(KeyStateTest, ScriptAndRealKeyboardCombine) {
  KeyState keys;
  keys.SetScript({{'Z', 2, 3}});
  keys.OnRealKey('Z', true);
  EXPECT_EQ(keys.Query('Z', 1), kHeldAndPressed);
  keys.OnRealKey('Z', false);
  EXPECT_EQ(keys.Query('Z', 2), kHeldAndPressed);  // the script's range starts
  EXPECT_EQ(keys.Query('Z', 3), kHeld);
  EXPECT_EQ(keys.Query('Z', 4), 0);
}

TEST(KeyStateTest, ScriptMessagesComeOnceBeforeTheirFrames) {
  KeyState keys;
  keys.SetScript({{VK_ESCAPE, 10, 10}, {VK_SPACE, 2, 3}, {VK_SPACE, 4, 5}});
  EXPECT_TRUE(keys.TakeScriptMessages(1).empty());
  auto due = keys.TakeScriptMessages(2);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].virtual_key, VK_SPACE);
  EXPECT_TRUE(due[0].down);
  EXPECT_TRUE(keys.TakeScriptMessages(2).empty());  // handed out once

  // Frame 4: the second space range starts where the first ended, so no key-up between.
  due = keys.TakeScriptMessages(4);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_TRUE(due[0].down);

  // Skipping ahead hands out everything due, in order.
  due = keys.TakeScriptMessages(11);
  ASSERT_EQ(due.size(), 3u);
  EXPECT_EQ(due[0].virtual_key, VK_SPACE);
  EXPECT_FALSE(due[0].down);
  EXPECT_EQ(due[0].before_frame, 6);
  EXPECT_EQ(due[1].virtual_key, VK_ESCAPE);
  EXPECT_TRUE(due[1].down);
  EXPECT_EQ(due[1].before_frame, 10);
  EXPECT_EQ(due[2].virtual_key, VK_ESCAPE);
  EXPECT_FALSE(due[2].down);
  EXPECT_EQ(due[2].before_frame, 11);
}

}  // namespace
}  // namespace pelto::platform
