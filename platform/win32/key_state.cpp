#include "win32/key_state.h"

#include <algorithm>
#include <limits>

namespace pelto::platform {
namespace {

bool ValidKey(int virtual_key) { return virtual_key > 0 && virtual_key < KeyState::kKeyCount; }

}  // namespace

void KeyState::SetScript(const std::vector<KeyRange>& ranges) {
  script_.clear();
  for (const KeyRange& range : ranges) {
    if (ValidKey(range.virtual_key) && range.first_frame >= 1 &&
        range.last_frame >= range.first_frame) {
      script_.push_back(range);
    }
  }
  script_messages_.clear();
  next_script_message_ = 0;
  for (const KeyRange& range : script_) {
    script_messages_.push_back({range.first_frame, range.virtual_key, true});
    if (range.last_frame == std::numeric_limits<long>::max()) continue;  // held for good
    const long after = range.last_frame + 1;
    if (!ScriptHolds(range.virtual_key, after)) {
      script_messages_.push_back({after, range.virtual_key, false});
    }
  }
  std::stable_sort(script_messages_.begin(), script_messages_.end(),
                   [](const ScriptedKeyMessage& a, const ScriptedKeyMessage& b) {
                     return a.before_frame < b.before_frame;
                   });
}

void KeyState::OnRealKey(int virtual_key, bool down) {
  if (!ValidKey(virtual_key)) return;
  Key& key = keys_[static_cast<std::size_t>(virtual_key)];
  if (down && !key.real_down) key.real_pressed = true;
  key.real_down = down;
}

void KeyState::ReleaseRealKeys() {
  for (Key& key : keys_) key.real_down = false;
}

bool KeyState::RealKeyDown(int virtual_key) const {
  return ValidKey(virtual_key) && keys_[static_cast<std::size_t>(virtual_key)].real_down;
}

SHORT KeyState::Query(int virtual_key, long frame) {
  if (!ValidKey(virtual_key)) return 0;
  Key& key = keys_[static_cast<std::size_t>(virtual_key)];
  const bool held = key.real_down || ScriptHolds(virtual_key, frame);
  const bool pressed = key.real_pressed || ScriptStartsIn(virtual_key, key.last_query_frame, frame);
  key.real_pressed = false;
  key.last_query_frame = std::max(key.last_query_frame, frame);
  const unsigned bits = (held ? 0x8000u : 0u) | (pressed ? 0x0001u : 0u);
  return static_cast<SHORT>(static_cast<WORD>(bits));
}

std::vector<ScriptedKeyMessage> KeyState::TakeScriptMessages(long frame) {
  std::vector<ScriptedKeyMessage> due;
  while (next_script_message_ < script_messages_.size() &&
         script_messages_[next_script_message_].before_frame <= frame) {
    due.push_back(script_messages_[next_script_message_++]);
  }
  return due;
}

bool KeyState::ScriptHolds(int virtual_key, long frame) const {
  return std::any_of(script_.begin(), script_.end(), [&](const KeyRange& r) {
    return r.virtual_key == virtual_key && r.first_frame <= frame && frame <= r.last_frame;
  });
}

bool KeyState::ScriptStartsIn(int virtual_key, long after_frame, long up_to_frame) const {
  return std::any_of(script_.begin(), script_.end(), [&](const KeyRange& r) {
    return r.virtual_key == virtual_key && after_frame < r.first_frame &&
           r.first_frame <= up_to_frame;
  });
}

}  // namespace pelto::platform
