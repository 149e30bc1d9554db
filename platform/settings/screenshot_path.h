// PELTO_SCREENSHOT paths: a plain path ending in ".png" names the one file
// written at exit; a path holding one "%d" or "%0Nd" names one file per
// presented frame, numbered from 1.
#ifndef PELTO_PLATFORM_SETTINGS_SCREENSHOT_PATH_H_
#define PELTO_PLATFORM_SETTINGS_SCREENSHOT_PATH_H_

#include <string>
#include <string_view>

namespace pelto::platform {

struct ScreenshotPattern {
  std::string path;       // as PELTO_SCREENSHOT gave it
  std::string prefix;     // text before the number (the whole path when plain)
  std::string suffix;     // text after the number
  bool numbered = false;  // one file per frame
  int zero_pad = 0;       // N of "%0Nd"; 0 for "%d"
};

// The widest "%0Nd" accepted.
inline constexpr int kMaxScreenshotPad = 20;

// Accepts a non-empty path ending in ".png" with no "%" other than one "%d"
// or "%0Nd" (1 <= N <= kMaxScreenshotPad). Sets *why when it fails.
bool ParseScreenshotPattern(std::string_view path, ScreenshotPattern* out, std::string* why);

// The file for frame `frame` (1-based) of a numbered pattern; the plain path otherwise.
std::string ScreenshotPathForFrame(const ScreenshotPattern& pattern, long frame);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_SETTINGS_SCREENSHOT_PATH_H_
