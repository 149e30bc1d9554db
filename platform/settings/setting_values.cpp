#include "settings/setting_values.h"

#include <windows.h>

#include <array>
#include <limits>
#include <utility>

namespace pelto::platform {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 8> kScriptKeys = {{
    {"left", VK_LEFT},
    {"right", VK_RIGHT},
    {"up", VK_UP},
    {"down", VK_DOWN},
    {"a", 'A'},
    {"z", 'Z'},
    {"space", VK_SPACE},
    {"escape", VK_ESCAPE},
}};

enum class Digits { kOk, kEmpty, kNotDigits, kTooLarge };

// Decimal digits only, at most INT64_MAX; *out is set only on kOk.
Digits ReadDigits(std::string_view text, std::int64_t* out) {
  if (text.empty()) return Digits::kEmpty;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return Digits::kNotDigits;
    const int digit = c - '0';
    if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return Digits::kTooLarge;
    value = value * 10 + digit;
  }
  *out = value;
  return Digits::kOk;
}

// Frame numbers of the script: positive, and small enough that "frame + 1"
// never overflows a long.
bool ParseFrameNumber(std::string_view text, long* out, std::string* why) {
  std::int64_t value = 0;
  if (!ParsePositiveInteger(text, &value, why)) return false;
  if (value >= std::numeric_limits<long>::max()) {
    *why = "frame number too large";
    return false;
  }
  *out = static_cast<long>(value);
  return true;
}

bool ParseKeyItem(std::string_view item, KeyRange* out, std::string* why) {
  const std::size_t at = item.find('@');
  if (at == std::string_view::npos) {
    *why = "item \"" + std::string(item) + "\" is not KEY@N or KEY@N-M";
    return false;
  }
  const std::string_view name = item.substr(0, at);
  const int vk = VirtualKeyForScriptName(name);
  if (vk == 0) {
    *why = "unknown key \"" + std::string(name) + "\" (known: left right up down a z space escape)";
    return false;
  }
  const std::string_view frames = item.substr(at + 1);
  const std::size_t dash = frames.find('-');
  std::string number_why;
  long first = 0;
  long last = 0;
  if (!ParseFrameNumber(frames.substr(0, dash), &first, &number_why) ||
      (dash != std::string_view::npos &&
       !ParseFrameNumber(frames.substr(dash + 1), &last, &number_why))) {
    *why = "item \"" + std::string(item) + "\": frame " + number_why;
    return false;
  }
  if (dash == std::string_view::npos) last = first;
  if (last < first) {
    *why = "item \"" + std::string(item) + "\": range ends before it starts";
    return false;
  }
  *out = KeyRange{vk, first, last};
  return true;
}

}  // namespace

bool ParseNonNegativeInteger(std::string_view text, std::int64_t* out, std::string* why) {
  switch (ReadDigits(text, out)) {
    case Digits::kOk:
      return true;
    case Digits::kEmpty:
      *why = "empty number";
      break;
    case Digits::kNotDigits:
      *why = "not a whole number of decimal digits";
      break;
    case Digits::kTooLarge:
      *why = "number too large";
      break;
  }
  return false;
}

bool ParsePositiveInteger(std::string_view text, std::int64_t* out, std::string* why) {
  // Only a number of 1 or more is right: say so, rather than how the text
  // misses ("-1" is not "no decimal digits" to its reader).
  switch (ReadDigits(text, out)) {
    case Digits::kOk:
      if (*out > 0) return true;
      *why = "not a positive whole number (at least 1)";
      break;
    case Digits::kEmpty:
    case Digits::kNotDigits:
      *why = "not a positive whole number";
      break;
    case Digits::kTooLarge:
      *why = "number too large";
      break;
  }
  return false;
}

bool ParseClientSize(std::string_view text, ClientSize* out, std::string* why) {
  const std::size_t x = text.find('x');
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::string number_why;
  if (x == std::string_view::npos || !ParsePositiveInteger(text.substr(0, x), &width, &number_why) ||
      !ParsePositiveInteger(text.substr(x + 1), &height, &number_why) || width > kMaxClientSide ||
      height > kMaxClientSide) {
    *why = "expected WxH, each a whole number from 1 to " + std::to_string(kMaxClientSide);
    return false;
  }
  *out = ClientSize{static_cast<int>(width), static_cast<int>(height)};
  return true;
}

int VirtualKeyForScriptName(std::string_view name) {
  for (const auto& [key_name, vk] : kScriptKeys) {
    if (key_name == name) return vk;
  }
  return 0;
}

bool ParseKeyScript(std::string_view text, std::vector<KeyRange>* out, std::string* why) {
  if (text.empty()) {
    *why = "empty key script";
    return false;
  }
  std::vector<KeyRange> ranges;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma - start);
    if (item.empty()) {
      *why = "empty item";
      return false;
    }
    KeyRange range;
    if (!ParseKeyItem(item, &range, why)) return false;
    ranges.push_back(range);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  *out = std::move(ranges);
  return true;
}

}  // namespace pelto::platform
