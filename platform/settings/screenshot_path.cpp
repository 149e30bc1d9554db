#include "settings/screenshot_path.h"
#include "text/decimal_text.h"

#include <string>

namespace pelto::platform {
namespace {

constexpr std::string_view kExtension = ".png";

// Reads "%d" or "%0Nd" at text[0] == '%'; returns its length or 0.
std::size_t ReadNumberDirective(std::string_view text, int* zero_pad) {
  if (text.size() >= 2 && text[1] == 'd') {
    *zero_pad = 0;
    return 2;
  }
  if (text.size() < 4 || text[1] != '0' || text[2] < '1' || text[2] > '9') return 0;
  int width = 0;
  std::size_t i = 2;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    width = width * 10 + (text[i] - '0');
    if (width > kMaxScreenshotPad) return 0;
    ++i;
  }
  if (i >= text.size() || text[i] != 'd') return 0;
  *zero_pad = width;
  return i + 1;
}

}  // namespace

bool ParseScreenshotPattern(std::string_view path, ScreenshotPattern* out, std::string* why) {
  if (path.size() <= kExtension.size() ||
      path.substr(path.size() - kExtension.size()) != kExtension || path.back() == '/' ||
      path[path.size() - kExtension.size() - 1] == '/') {
    *why = "must be a file path ending in .png";
    return false;
  }
  ScreenshotPattern pattern;
  pattern.path = std::string(path);
  const std::size_t percent = path.find('%');
  if (percent == std::string_view::npos) {
    pattern.prefix = std::string(path);
    *out = pattern;
    return true;
  }
  const std::size_t length = ReadNumberDirective(path.substr(percent), &pattern.zero_pad);
  if (length == 0) {
    *why = "a \"%\" must start %d or %0Nd (N from 1 to " + DecimalText(kMaxScreenshotPad) + ")";
    return false;
  }
  const std::string_view rest = path.substr(percent + length);
  if (rest.find('%') != std::string_view::npos) {
    *why = "only one %d or %0Nd is allowed";
    return false;
  }
  pattern.prefix = std::string(path.substr(0, percent));
  pattern.suffix = std::string(rest);
  pattern.numbered = true;
  *out = pattern;
  return true;
}

std::string ScreenshotPathForFrame(const ScreenshotPattern& pattern, long frame) {
  if (!pattern.numbered) return pattern.prefix;
  std::string number = DecimalText(frame);
  if (static_cast<int>(number.size()) < pattern.zero_pad) {
    number.insert(0, static_cast<std::size_t>(pattern.zero_pad) - number.size(), '0');
  }
  return pattern.prefix + number + pattern.suffix;
}

}  // namespace pelto::platform
