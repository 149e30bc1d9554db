// Reads the PELTO_* variables. Unset means the default; any value that is
// set must be usable, otherwise the error names the variable and its value.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "settings/settings.h"
#include "settings/screenshot_path.h"
#include "settings/setting_values.h"
#include "settings/settings_parser.h"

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

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

std::string BackendKeys(std::span<const VideoBackendEntry> backends) {
  std::string keys;
  for (std::size_t i = 0; i < backends.size(); ++i) {
    if (i > 0) keys += i + 1 == backends.size() ? " or " : ", ";
    keys += backends[i].key;
  }
  return keys;
}

// The first entry that shows windows when there is a display, else the
// first that does not.
const VideoBackendEntry* DefaultBackend(std::span<const VideoBackendEntry> backends, bool display) {
  for (const VideoBackendEntry& entry : backends) {
    if (entry.on_display == display) return &entry;
  }
  return backends.empty() ? nullptr : &backends.front();
}

}  // namespace

bool ParseSettingsFrom(const EnvLookup& env, std::span<const VideoBackendEntry> backends,
                       Settings* out, std::string* error) {
  Settings s;
  std::string why;

  s.display = IsSet(env("DISPLAY")) || IsSet(env("WAYLAND_DISPLAY"));
  const char* video = backends.empty() ? nullptr : env("PELTO_VIDEO");
  if (video == nullptr) {
    s.video = DefaultBackend(backends, s.display);
  } else {
    for (const VideoBackendEntry& entry : backends) {
      if (std::string_view(video) == entry.key) s.video = &entry;
    }
    if (s.video == nullptr) {
      *error = Complaint("PELTO_VIDEO", video, "expected " + BackendKeys(backends));
      return false;
    }
  }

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
    s.screenshot = std::move(pattern);
  }

  s.present =
      s.video != nullptr && s.video->on_display ? PresentMode::kVsync : PresentMode::kImmediate;
  if (const char* present = env("PELTO_PRESENT")) {
    if (std::string_view(present) == "vsync") {
      s.present = PresentMode::kVsync;
    } else if (std::string_view(present) == "immediate") {
      s.present = PresentMode::kImmediate;
    } else {
      *error = Complaint("PELTO_PRESENT", present, "expected vsync or immediate");
      return false;
    }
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

  if (const char* gl_debug = env("PELTO_GL_DEBUG")) {
    const std::string_view v(gl_debug);
    if (v == "0" || v == "1") {
      s.gl_debug = v == "1";
    } else {
      *error = Complaint("PELTO_GL_DEBUG", gl_debug,
                         "expected 1 (report GL errors after every call) or 0 (off)");
      return false;
    }
  }

  if (const char* window_present = env("PELTO_WINDOW_PRESENT")) {
    const std::string_view v(window_present);
    if (v == "auto") {
      s.window_present = WindowPresent::kAuto;
    } else if (v == "copy") {
      s.window_present = WindowPresent::kCopy;
    } else if (v == "swap") {
      s.window_present = WindowPresent::kSwap;
    } else {
      *error = Complaint("PELTO_WINDOW_PRESENT", window_present, "expected auto, copy or swap");
      return false;
    }
  }

  if (const char* client_size = env("PELTO_CLIENT_SIZE")) {
    if (!ParseClientSize(client_size, &s.client_size, &why)) {
      *error = Complaint("PELTO_CLIENT_SIZE", client_size, why);
      return false;
    }
  }

  *out = std::move(s);
  return true;
}

bool ParseSettings(Settings* out, std::string* error) {
  return ParseSettingsFrom([](const char* name) { return std::getenv(name); }, VideoBackends(), out,
                           error);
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
