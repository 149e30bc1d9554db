// The platform's settings, read from PELTO_* environment variables once.
#ifndef PELTO_PLATFORM_COMMON_SETTINGS_H_
#define PELTO_PLATFORM_COMMON_SETTINGS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelto::platform {

// kWeb is the browser build's only backend (the page's canvas).
enum class VideoBackend { kWindow, kHeadless, kWeb };
enum class PresentMode { kVsync, kImmediate };

struct KeyRange {
  int virtual_key = 0;   // VK_ code
  long first_frame = 0;  // 1-based, inclusive
  long last_frame = 0;   // inclusive
};

struct Settings {
  VideoBackend video = VideoBackend::kHeadless;
  std::optional<long> frames;                     // PELTO_FRAMES
  std::vector<KeyRange> keys;                     // PELTO_KEYS
  std::optional<std::int64_t> time;               // PELTO_TIME
  std::optional<std::string> screenshot;          // PELTO_SCREENSHOT
  PresentMode present = PresentMode::kImmediate;  // resolved against the backend
  bool present_explicit = false;                  // PELTO_PRESENT was given
  int stats = 0;                                  // PELTO_STATS: 0 off, 1 line, 2 detail
};

// Parses the environment. On an unusable value returns false and sets
// *error to one line naming the variable and the value.
bool ParseSettings(Settings* out, std::string* error);

// The settings in force: parsed on first use. Start-up (main) checks them
// first and exits 2 on an error, so later callers always see valid values.
const Settings& CurrentSettings();

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_COMMON_SETTINGS_H_
