// Reads the PELTO_* variables. Unset means the default; any value that is
// set must be usable, otherwise the error names the variable and its value.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/settings.h"
#include "runtime/screenshot_path.h"
#include "runtime/setting_values.h"
#include "runtime/settings_parser.h"

namespace pelto::platform {
namespace {

// Keeps the message on one line whatever the value holds.
std::string Printable(std::string_view value) {
  std::string out;
  for (const unsigned char c : value) {
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Complaint(const char* name, std::string_view value, const std::string& why) {
  return std::string("pelto: ") + name + "=\"" + Printable(value) + "\" is not usable: " + why;
}

[[maybe_unused]] bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

bool ParseSettingsFrom(const EnvLookup& env, Settings* out, std::string* error) {
  Settings s;
  std::string why;

  const char* video = env("PELTO_VIDEO");
#ifdef __EMSCRIPTEN__
  // The browser build draws on the page's canvas and nowhere else.
  if (video != nullptr && std::string_view(video) != "web") {
    *error = Complaint("PELTO_VIDEO", video, "expected web (the only backend in the browser)");
    return false;
  }
  s.video = VideoBackend::kWeb;
#else
  if (video == nullptr) {
    s.video = IsSet(env("DISPLAY")) || IsSet(env("WAYLAND_DISPLAY")) ? VideoBackend::kWindow
                                                                     : VideoBackend::kHeadless;
  } else if (std::string_view(video) == "window") {
    s.video = VideoBackend::kWindow;
  } else if (std::string_view(video) == "headless") {
    s.video = VideoBackend::kHeadless;
  } else {
    *error = Complaint("PELTO_VIDEO", video, "expected window or headless");
    return false;
  }
#endif

  if (const char* frames = env("PELTO_FRAMES")) {
    std::int64_t n = 0;
    if (!ParsePositiveInteger(frames, &n, &why)) {
      *error = Complaint("PELTO_FRAMES", frames, why);
      return false;
    }
    s.frames = static_cast<long>(n);
  }

  if (const char* keys = env("PELTO_KEYS")) {
    if (!ParseKeyScript(keys, &s.keys, &why)) {
      *error = Complaint("PELTO_KEYS", keys, why);
      return false;
    }
  }

  if (const char* time = env("PELTO_TIME")) {
    std::int64_t seconds = 0;
    if (!ParseNonNegativeInteger(time, &seconds, &why)) {
      *error = Complaint("PELTO_TIME", time, "expected whole seconds since 1970 (" + why + ")");
      return false;
    }
    s.time = seconds;
  }

  if (const char* screenshot = env("PELTO_SCREENSHOT")) {
    ScreenshotPattern pattern;
    if (!ParseScreenshotPattern(screenshot, &pattern, &why)) {
      *error = Complaint("PELTO_SCREENSHOT", screenshot, why);
      return false;
    }
    s.screenshot = screenshot;
  }

  s.present = s.video == VideoBackend::kHeadless ? PresentMode::kImmediate : PresentMode::kVsync;
  if (const char* present = env("PELTO_PRESENT")) {
    if (std::string_view(present) == "vsync") {
      s.present = PresentMode::kVsync;
    } else if (std::string_view(present) == "immediate") {
      s.present = PresentMode::kImmediate;
    } else {
      *error = Complaint("PELTO_PRESENT", present, "expected vsync or immediate");
      return false;
    }
    s.present_explicit = true;
  }

  if (const char* stats = env("PELTO_STATS")) {
    const std::string_view v(stats);
    if (v == "0" || v == "1" || v == "2") {
      s.stats = v[0] - '0';
    } else {
      *error = Complaint("PELTO_STATS", stats,
                         "expected 1 (the stats line), 2 (with start-up phases) or 0 (off)");
      return false;
    }
  }

  *out = std::move(s);
  return true;
}

bool ParseSettings(Settings* out, std::string* error) {
  return ParseSettingsFrom([](const char* name) { return std::getenv(name); }, out, error);
}

const Settings& CurrentSettings() {
  static const Settings settings = [] {
    Settings s;
    std::string error;
    if (!ParseSettings(&s, &error)) {
      // main() checks first; only a program without that check gets here.
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(2);
    }
    return s;
  }();
  return settings;
}

}  // namespace pelto::platform
