// Reads the PELTO_* variables. Unset means the default; any value that is
// set must be usable, otherwise the error names the variable and its value.
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/settings.h"
#include "text/printable_text.h"
#include "settings/screenshot_path.h"
#include "settings/setting_values.h"
#include "settings/settings_parser.h"

namespace pelto::platform {
namespace {

// The value is escaped, so a line break inside it cannot split the message.
std::string Complaint(const char* name, std::string_view value, const std::string& why) {
  return std::string("pelto: ") + name + "=\"" + PrintableText(value) + "\" is not usable: " + why;
}

// An empty value counts as unset here. The PELTO_ variables are tested for null alone, so an empty
// one still reaches its parser.
bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// One accepted word of a setting, what it sets, and what it means where the
// word alone does not say.
template <typename T>
struct Choice {
  std::string_view word;
  T value;
  std::string_view meaning = {};
};

// "a, b or c", each word with its meaning in brackets where it has one.
template <typename Choices>
std::string ChoiceList(const Choices& choices) {
  std::string list;
  const std::size_t count = std::size(choices);
  std::size_t i = 0;
  for (const auto& choice : choices) {
    // The separator goes before each word but the first, and the last one gets " or ": three words
    // read "a, b or c", two read "a or b".
    if (i > 0) list += i + 1 == count ? " or " : ", ";
    list += choice.word;
    if (!choice.meaning.empty()) list += std::string(" (") + std::string(choice.meaning) + ")";
    ++i;
  }
  return list;
}

// A setting that takes one of a few words, compared exactly. Unset leaves
// *out as it is (the default).
template <typename T, typename Choices>
bool ParseChoice(const EnvLookup& env, const char* name, const Choices& choices, T* out,
                 std::string* error) {
  const char* value = env(name);
  if (value == nullptr) return true;
  for (const auto& choice : choices) {
    // Comparing a string_view with a C string compares characters, not pointers, and case counts:
    // "VSYNC" does not match "vsync".
    if (choice.word == value) {
      *out = choice.value;
      return true;
    }
  }
  *error = Complaint(name, value, "expected " + ChoiceList(choices));
  return false;
}

// The order of the entries in these tables is the order in which an error message lists the words.
constexpr Choice<PresentMode> kPresentChoices[] = {
    {"vsync", PresentMode::kVsync},
    {"immediate", PresentMode::kImmediate},
};
constexpr Choice<int> kStatsChoices[] = {
    {"1", 1, "the stats line"},
    {"2", 2, "with start-up phases"},
    {"0", 0, "off"},
};
constexpr Choice<bool> kGlDebugChoices[] = {
    {"1", true, "report GL errors after every call"},
    {"0", false, "off"},
};
constexpr Choice<WindowPresent> kWindowPresentChoices[] = {
    {"auto", WindowPresent::kAuto},
    {"copy", WindowPresent::kCopy},
    {"swap", WindowPresent::kSwap},
};

// The first entry that shows windows when there is a display, else the
// first that does not.
const VideoBackendEntry* DefaultBackend(std::span<const VideoBackendEntry> backends, bool display) {
  for (const VideoBackendEntry& entry : backends) {
    if (entry.on_display == display) return &entry;
  }
  // With no entry of the wanted kind the first one serves, so the result is null for an empty
  // table alone.
  return backends.empty() ? nullptr : &backends.front();
}

// Every variable ParseSettingsFrom reads, developer settings included.
constexpr const char* kSettingNames[] = {
    "PELTO_VIDEO",          "PELTO_FRAMES",      "PELTO_KEYS",     "PELTO_TIME",
    "PELTO_SCREENSHOT",     "PELTO_PRESENT",     "PELTO_STATS",    "PELTO_GL_DEBUG",
    "PELTO_WINDOW_PRESENT", "PELTO_CLIENT_SIZE", "PELTO_PROGRESS",
};

}  // namespace

// The span refers to a static array and stays valid for the whole run. The warning about unknown
// settings relies on this list: a variable read below but absent from it would be reported as not
// a setting.
std::span<const char* const> SettingNames() { return kSettingNames; }

// Values gather in a local Settings that is moved to *out at the very end, so a failure leaves
// *out as it was. Reading stops at the first unusable variable, and *error describes that one.
bool ParseSettingsFrom(const EnvLookup& env, std::span<const VideoBackendEntry> backends,
                       Settings* out, std::string* error) {
  Settings s;
  std::string why;

  // The display is looked up first because the default backend depends on it.
  s.display = IsSet(env("DISPLAY")) || IsSet(env("WAYLAND_DISPLAY"));
  s.video = DefaultBackend(backends, s.display);
  if (!backends.empty()) {
    std::vector<Choice<const VideoBackendEntry*>> video_choices;
    // Each choice holds a pointer into the caller's table, and the chosen one ends up in the
    // settings, so the table must outlive them.
    for (const VideoBackendEntry& entry : backends) video_choices.push_back({entry.key, &entry});
    // s.video already holds the default, which stays when PELTO_VIDEO is unset.
    if (!ParseChoice(env, "PELTO_VIDEO", video_choices, &s.video, error)) return false;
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
    // The parser's own reason goes in brackets after the expected form, since a bare complaint
    // about a number would not say which unit is meant.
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

  // The default follows the backend actually chosen, not the presence of a display: picking a
  // backend with on_display false on a desktop gives kImmediate. It must therefore come after
  // PELTO_VIDEO and before PELTO_PRESENT is parsed, which leaves it alone when unset.
  s.present =
      s.video != nullptr && s.video->on_display ? PresentMode::kVsync : PresentMode::kImmediate;
  // The chain stops at the first failure, so the *error written there is not overwritten by a
  // later one.
  if (!ParseChoice(env, "PELTO_PRESENT", kPresentChoices, &s.present, error) ||
      !ParseChoice(env, "PELTO_STATS", kStatsChoices, &s.stats, error) ||
      !ParseChoice(env, "PELTO_GL_DEBUG", kGlDebugChoices, &s.gl_debug, error) ||
      !ParseChoice(env, "PELTO_WINDOW_PRESENT", kWindowPresentChoices, &s.window_present, error)) {
    return false;
  }

  if (const char* client_size = env("PELTO_CLIENT_SIZE")) {
    if (!ParseClientSize(client_size, &s.client_size, &why)) {
      *error = Complaint("PELTO_CLIENT_SIZE", client_size, why);
      return false;
    }
  }

  if (const char* progress = env("PELTO_PROGRESS")) {
    // An empty path is refused here because no parser stands behind this setting to do it.
    if (progress[0] == '\0') {
      *error = Complaint("PELTO_PROGRESS", progress, "expected the path of a file to write");
      return false;
    }
    s.progress = progress;
  }

  *out = std::move(s);
  return true;
}

// The pointers getenv returns are not kept: paths are copied into strings and the other values are
// converted, so later changes to the environment do not reach the settings.
bool ParseSettings(std::span<const VideoBackendEntry> backends, Settings* out, std::string* error) {
  return ParseSettingsFrom([](const char* name) { return std::getenv(name); }, backends, out,
                           error);
}

}  // namespace pelto::platform
