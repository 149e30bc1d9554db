// The asynchronous key state: what GetAsyncKeyState answers. Two sources are
// combined (OR): the real keyboard, as the window backend reports it, and the
// key script of PELTO_KEYS, which holds keys during ranges of frames.
//
// Unlike Windows, the real keyboard is seen only while one of our windows
// has the keyboard focus: X11 and Wayland deliver key events to the focused
// client only, and this layer does not read the devices itself.
#ifndef PELTO_PLATFORM_WIN32_KEY_STATE_H_
#define PELTO_PLATFORM_WIN32_KEY_STATE_H_

#include <windows.h>

#include <array>
#include <cstddef>
#include <vector>

#include "settings/settings.h"

namespace pelto::platform {

// A key message that the script sends as if the key were typed.
struct ScriptedKeyMessage {
  long before_frame;  // posted once this frame is the next to be drawn
  int virtual_key;
  bool down;
};

class KeyState {
 public:
  static constexpr int kKeyCount = 256;

  void SetScript(const std::vector<KeyRange>& ranges);

  // A key went down or up on the real keyboard; a repeat is a key-down of a
  // key already down.
  void OnRealKey(int virtual_key, bool down);
  void ReleaseRealKeys();
  // Whether the real keyboard holds the key; no query, so nothing is cleared.
  bool RealKeyDown(int virtual_key) const;

  // GetAsyncKeyState's answer while frame `frame` (1-based) is being drawn:
  // bit 15 when the key is held, bit 0 when it went down since the previous
  // query of that key. The query itself clears the "went down" mark.
  SHORT Query(int virtual_key, long frame);

  // The script's key messages due before `frame`, each handed out once, in
  // order: a key-down at the first frame of each range and a key-up at the
  // frame after it, unless another range holds the key on.
  std::vector<ScriptedKeyMessage> TakeScriptMessages(long frame);
  // Whether the script has key messages not yet handed out.
  bool ScriptMessagesLeft() const { return next_script_message_ < script_messages_.size(); }

 private:
  struct Key {
    bool real_down = false;
    bool real_pressed = false;  // went down since the previous query
    long last_query_frame = 0;  // frame of the previous query; 0 before any
  };

  bool ScriptHolds(int virtual_key, long frame) const;
  bool ScriptStartsIn(int virtual_key, long after_frame, long up_to_frame) const;

  std::array<Key, kKeyCount> keys_{};
  std::vector<KeyRange> script_;
  std::vector<ScriptedKeyMessage> script_messages_;  // sorted by before_frame
  std::size_t next_script_message_ = 0;
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_WIN32_KEY_STATE_H_
