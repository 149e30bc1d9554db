// The platform's settings, read from PELTO_* environment variables once and
// held as parsed, resolved values: every part of the platform reads them here.
#ifndef PELTO_PLATFORM_SETTINGS_SETTINGS_H_
#define PELTO_PLATFORM_SETTINGS_SETTINGS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "settings/screenshot_path.h"
#include "settings/video_backend_entry.h"

namespace pelto::platform {

enum class PresentMode { kVsync, kImmediate };

// How a window shows the device's frames: `auto` picks `copy` where GL runs
// in software (the frame is already in memory; a swap would only copy it
// again), else `swap`.
enum class WindowPresent { kAuto, kCopy, kSwap };

// PELTO_CLIENT_SIZE: the client area of a headless window. The default is
// what a 640 x 480 overlapped window with standard borders leaves.
struct ClientSize {
  int width = 624;
  int height = 441;
};

struct KeyRange {
  int virtual_key = 0;   // VK_ code
  long first_frame = 0;  // 1-based, inclusive
  long last_frame = 0;   // inclusive
};

struct Settings {
  // PELTO_VIDEO's entry of the backend table; null only in a program that
  // has no window system (an empty table).
  const VideoBackendEntry* video = nullptr;
  bool display = false;                                 // DISPLAY or WAYLAND_DISPLAY is set
  std::optional<long> frames;                           // PELTO_FRAMES
  std::vector<KeyRange> keys;                           // PELTO_KEYS
  std::optional<std::int64_t> time;                     // PELTO_TIME
  std::optional<ScreenshotPattern> screenshot;          // PELTO_SCREENSHOT
  PresentMode present = PresentMode::kImmediate;        // PELTO_PRESENT, else the backend's default
  int stats = 0;                                        // PELTO_STATS: 0 off, 1 line, 2 detail
  bool gl_debug = false;                                // PELTO_GL_DEBUG: check every GL call
  WindowPresent window_present = WindowPresent::kAuto;  // PELTO_WINDOW_PRESENT
  ClientSize client_size;                               // PELTO_CLIENT_SIZE, headless only
  std::optional<std::string> progress;                  // PELTO_PROGRESS: the progress file
};

// Parses the environment against `backends`, the table PELTO_VIDEO chooses
// from. On an unusable value returns false and sets *error to one line
// naming the variable and the value. The settings in force are the run's
// (host/run.h).
bool ParseSettings(std::span<const VideoBackendEntry> backends, Settings* out, std::string* error);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_SETTINGS_SETTINGS_H_
