// The PELTO_* settings: every accepted form and every kind of unusable value.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/screenshot_path.h"
#include "settings/settings_parser.h"
#include "run/window_backends.h"
#include "tests/support/case_name.h"

namespace pelto::platform {
namespace {

using Env = std::map<std::string, std::string>;

// Runs the parser on a map in place of the process environment, so the machine's own DISPLAY or
// PELTO_ variables cannot change a result. A missing name gives null and a present one its text,
// even when empty, which lets the tests tell unset from empty. The pointers handed out belong to
// the map and last only as long as it does; ParseOk is mostly called with a temporary map, so
// texts kept in Settings must be copies.
bool ParseWith(std::span<const VideoBackendEntry> backends, const Env& env, Settings* out,
               std::string* error) {
  return ParseSettingsFrom(
      [&env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it != env.end() ? it->second.c_str() : nullptr;
      },
      backends, out, error);
}

// Against the window system's own backend table.
bool Parse(const Env& env, Settings* out, std::string* error) {
  return ParseWith(WindowBackends(), env, out, error);
}

// Uses EXPECT because ASSERT returns without a value and so only works in a void function. After a
// failed parse the caller still gets whatever is in the Settings, with the failure and its message
// already recorded.
Settings ParseOk(const Env& env) {
  Settings s;
  std::string error;
  EXPECT_TRUE(Parse(env, &s, &error)) << error;
  return s;
}

// The PELTO_VIDEO key of the chosen backend.
std::string Video(const Settings& s) { return s.video != nullptr ? s.video->key : "(none)"; }

TEST(SettingsTest, DefaultsFollowTheDisplay) {
  // An empty map means no display and no settings, so each field checked here is a default.
  const Settings headless = ParseOk({});
  EXPECT_EQ(Video(headless), "headless");
  EXPECT_FALSE(headless.display);
  EXPECT_EQ(headless.present, PresentMode::kImmediate);
  EXPECT_FALSE(headless.gl_debug);
  EXPECT_FALSE(headless.frames);
  EXPECT_TRUE(headless.keys.empty());
  EXPECT_FALSE(headless.time);
  EXPECT_FALSE(headless.screenshot);
  EXPECT_EQ(headless.stats, 0);

  EXPECT_EQ(Video(ParseOk({{"DISPLAY", ":0"}})), "window");
  EXPECT_TRUE(ParseOk({{"DISPLAY", ":0"}}).display);
  EXPECT_EQ(Video(ParseOk({{"WAYLAND_DISPLAY", "wayland-0"}})), "window");
  EXPECT_TRUE(ParseOk({{"WAYLAND_DISPLAY", "wayland-0"}}).display);
  // An empty DISPLAY counts as no display, unlike an empty PELTO_ value, which the table of
  // unusable values refuses.
  EXPECT_EQ(Video(ParseOk({{"DISPLAY", ""}})), "headless");
  EXPECT_EQ(ParseOk({{"DISPLAY", ":0"}}).present, PresentMode::kVsync);
  EXPECT_EQ(Video(ParseOk({{"DISPLAY", ":0"}, {"PELTO_VIDEO", "headless"}})), "headless");
  // The default present mode follows the chosen backend and not the display: headless gives
  // immediate even with a display, and the window gives vsync even without one.
  EXPECT_EQ(ParseOk({{"DISPLAY", ":0"}, {"PELTO_VIDEO", "headless"}}).present,
            PresentMode::kImmediate);
  EXPECT_EQ(ParseOk({{"PELTO_VIDEO", "window"}}).present, PresentMode::kVsync);
}

TEST(SettingsTest, AcceptedValues) {
  // The settings are given together to show that they do not disturb one another. Here vsync also
  // overrides the immediate mode that headless would bring by default.
  const Settings s = ParseOk({{"PELTO_VIDEO", "headless"},
                              {"PELTO_FRAMES", "120"},
                              {"PELTO_KEYS", "left@1-5,space@3,escape@9"},
                              {"PELTO_TIME", "1700000000"},
                              {"PELTO_SCREENSHOT", "/tmp/shot%04d.png"},
                              {"PELTO_PRESENT", "vsync"},
                              {"PELTO_STATS", "2"},
                              {"PELTO_GL_DEBUG", "1"},
                              {"PELTO_WINDOW_PRESENT", "copy"},
                              {"PELTO_PROGRESS", "/tmp/progress.txt"}});
  EXPECT_EQ(s.frames, 120);
  // Entries keep the order of the script. A range includes both ends, and a single frame is a
  // range of one: space@3 has first and last frame 3.
  ASSERT_EQ(s.keys.size(), 3u);
  EXPECT_EQ(s.keys[0].virtual_key, VK_LEFT);
  EXPECT_EQ(s.keys[0].first_frame, 1);
  EXPECT_EQ(s.keys[0].last_frame, 5);
  EXPECT_EQ(s.keys[1].virtual_key, VK_SPACE);
  EXPECT_EQ(s.keys[1].first_frame, 3);
  EXPECT_EQ(s.keys[1].last_frame, 3);
  EXPECT_EQ(s.keys[2].virtual_key, VK_ESCAPE);
  EXPECT_EQ(s.time, 1700000000);
  ASSERT_TRUE(s.screenshot);
  // The stored path is still the pattern. The number goes in only when ScreenshotPathForFrame is
  // called, where frame 7 padded to 4 digits becomes 0007.
  EXPECT_EQ(s.screenshot->path, "/tmp/shot%04d.png");
  EXPECT_TRUE(s.screenshot->numbered);
  EXPECT_EQ(s.screenshot->zero_pad, 4);
  EXPECT_EQ(ScreenshotPathForFrame(*s.screenshot, 7), "/tmp/shot0007.png");
  EXPECT_EQ(s.present, PresentMode::kVsync);
  EXPECT_EQ(s.stats, 2);
  EXPECT_TRUE(s.gl_debug);
  EXPECT_EQ(s.window_present, WindowPresent::kCopy);
  EXPECT_EQ(s.progress, "/tmp/progress.txt");
  EXPECT_FALSE(ParseOk({}).progress);

  // Zero is a usable time and must not be taken for unset; for PELTO_FRAMES it is refused.
  EXPECT_EQ(ParseOk({{"PELTO_TIME", "0"}}).time, 0);
  EXPECT_EQ(ParseOk({{"PELTO_STATS", "1"}}).stats, 1);
  EXPECT_FALSE(ParseOk({{"PELTO_GL_DEBUG", "0"}}).gl_debug);
  EXPECT_EQ(ParseOk({}).window_present, WindowPresent::kAuto);
  EXPECT_EQ(ParseOk({{"PELTO_WINDOW_PRESENT", "auto"}}).window_present, WindowPresent::kAuto);
  EXPECT_EQ(ParseOk({{"PELTO_WINDOW_PRESENT", "swap"}}).window_present, WindowPresent::kSwap);
  EXPECT_EQ(ParseOk({{"PELTO_PRESENT", "immediate"}, {"PELTO_VIDEO", "window"}}).present,
            PresentMode::kImmediate);
  // One below the largest signed 64-bit number is still read exactly. The table below has
  // 9223372036854775808, one past that largest number, which must be refused and not wrap.
  EXPECT_EQ(ParseOk({{"PELTO_FRAMES", "9223372036854775806"}}).frames, 9223372036854775806L);
}

TEST(SettingsTest, ClientSizes) {
  struct Case {
    const char* value;  // null: unset
    int width;
    int height;
  };
  // Covers the unset default of 624 x 441, both ends of the range from 1 to 4096, and an ordinary
  // size.
  const Case cases[] = {
      {nullptr, 624, 441}, {"1x1", 1, 1}, {"4096x4096", 4096, 4096}, {"320x200", 320, 200}};
  for (const Case& c : cases) {
    // A null value leaves the variable out of the map altogether; an empty string would be a value
    // given.
    const Settings s = c.value ? ParseOk({{"PELTO_CLIENT_SIZE", c.value}}) : ParseOk({});
    EXPECT_EQ(s.client_size.width, c.width) << (c.value ? c.value : "unset");
    EXPECT_EQ(s.client_size.height, c.height) << (c.value ? c.value : "unset");
  }
  Settings s;
  std::string error;
  // The width is at its limit and only the height is one too large, so this fails only if the
  // height is checked on its own.
  EXPECT_FALSE(Parse({{"PELTO_CLIENT_SIZE", "4096x4097"}}, &s, &error));
  EXPECT_EQ(error,
            "pelto: PELTO_CLIENT_SIZE=\"4096x4097\" is not usable: expected WxH, each a whole "
            "number from 1 to 4096");
}

TEST(SettingsTest, EveryKeyName) {
  // Setting names are lower case, while the virtual-key codes of letters are the upper-case ASCII
  // codes: a gives 'A'. The first and last letters stand for the alphabet, and all entries share
  // frame 1, so only their order tells them apart.
  const Settings s =
      ParseOk({{"PELTO_KEYS", "left@1,right@1,up@1,down@1,a@1,z@1,space@1,escape@1"}});
  const int expected[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 'A', 'Z', VK_SPACE, VK_ESCAPE};
  // Must stop the test on a mismatch, as the loop below indexes expected by the parsed count.
  ASSERT_EQ(s.keys.size(), std::size(expected));
  for (std::size_t i = 0; i < s.keys.size(); ++i) EXPECT_EQ(s.keys[i].virtual_key, expected[i]);
}

// Holds bare pointers, so it must be filled from string literals or other text that lives until
// the last test has run.
struct BadValue {
  const char* variable;
  const char* value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadValue. Without it a failure would show the raw bytes of the struct instead of text such as
// PELTO_FRAMES="0".
void PrintTo(const BadValue& bad, std::ostream* os) {
  *os << bad.variable << "=\"" << bad.value << "\"";
}

class UnusableValueTest : public ::testing::TestWithParam<BadValue> {};

// Only the one variable is set, so the error can come from nothing else. The value must appear
// between double quotes, which keeps even an empty one visible as "".
TEST_P(UnusableValueTest, IsOneLineNamingTheVariableAndTheValue) {
  const BadValue& bad = GetParam();
  Settings s;
  std::string error;
  EXPECT_FALSE(Parse({{bad.variable, bad.value}}, &s, &error));
  EXPECT_NE(error.find(bad.variable), std::string::npos) << error;
  EXPECT_NE(error.find(std::string("\"") + bad.value + "\""), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The numbers cover a sign, a space, a fraction, trailing letters and overflow. Key scripts add
// empty entries, frame 0, a backward range such as 5-3, and 9223372036854775807, which fits in 64
// bits and is refused all the same. Screenshot names need a lower-case .png with something before
// it, and at most one %d, plain or zero-padded: %5d, %0d, %00d, %021d and a second %d fail. When a
// setting gains a new form, any row it makes usable has to leave this table.
INSTANTIATE_TEST_SUITE_P(
    AllVariables, UnusableValueTest,
    ::testing::Values(
        BadValue{"PELTO_VIDEO", ""}, BadValue{"PELTO_VIDEO", "tv"},
        BadValue{"PELTO_VIDEO", "Window"}, BadValue{"PELTO_VIDEO", "sdl"},
        BadValue{"PELTO_FRAMES", ""}, BadValue{"PELTO_FRAMES", "0"}, BadValue{"PELTO_FRAMES", "-3"},
        BadValue{"PELTO_FRAMES", "+3"}, BadValue{"PELTO_FRAMES", "ten"},
        BadValue{"PELTO_FRAMES", "3x"}, BadValue{"PELTO_FRAMES", " 3"},
        BadValue{"PELTO_FRAMES", "1.5"}, BadValue{"PELTO_FRAMES", "9223372036854775808"},
        BadValue{"PELTO_FRAMES", "99999999999999999999999"}, BadValue{"PELTO_KEYS", ""},
        BadValue{"PELTO_KEYS", "left"}, BadValue{"PELTO_KEYS", "jump@3"},
        BadValue{"PELTO_KEYS", "LEFT@3"}, BadValue{"PELTO_KEYS", "left@0"},
        BadValue{"PELTO_KEYS", "left@5-3"}, BadValue{"PELTO_KEYS", "left@-3"},
        BadValue{"PELTO_KEYS", "left@3-"}, BadValue{"PELTO_KEYS", "left@3x"},
        BadValue{"PELTO_KEYS", "left@3,"}, BadValue{"PELTO_KEYS", ",left@3"},
        BadValue{"PELTO_KEYS", "left@3,,up@4"}, BadValue{"PELTO_KEYS", "left@ 3"},
        BadValue{"PELTO_KEYS", "left@1-2-3"}, BadValue{"PELTO_KEYS", "left@99999999999999999999"},
        BadValue{"PELTO_KEYS", "left@9223372036854775807"}, BadValue{"PELTO_TIME", ""},
        BadValue{"PELTO_TIME", "-1"}, BadValue{"PELTO_TIME", "now"}, BadValue{"PELTO_TIME", "12s"},
        BadValue{"PELTO_TIME", "9223372036854775808"}, BadValue{"PELTO_SCREENSHOT", ""},
        BadValue{"PELTO_SCREENSHOT", "/tmp/x.bmp"}, BadValue{"PELTO_SCREENSHOT", "/tmp/x"},
        BadValue{"PELTO_SCREENSHOT", ".png"}, BadValue{"PELTO_SCREENSHOT", "/tmp/.png"},
        BadValue{"PELTO_SCREENSHOT", "/tmp/x.png/"}, BadValue{"PELTO_SCREENSHOT", "/tmp/x.PNG"},
        BadValue{"PELTO_SCREENSHOT", "/tmp/%s.png"}, BadValue{"PELTO_SCREENSHOT", "/tmp/%d%d.png"},
        BadValue{"PELTO_SCREENSHOT", "/tmp/%%.png"}, BadValue{"PELTO_SCREENSHOT", "/tmp/100%.png"},
        BadValue{"PELTO_SCREENSHOT", "/tmp/%5d.png"}, BadValue{"PELTO_SCREENSHOT", "/tmp/%0d.png"},
        BadValue{"PELTO_SCREENSHOT", "/tmp/%00d.png"},
        BadValue{"PELTO_SCREENSHOT", "/tmp/%021d.png"},
        BadValue{"PELTO_SCREENSHOT", "/tmp/%ld.png"}, BadValue{"PELTO_PRESENT", ""},
        BadValue{"PELTO_PRESENT", "fast"}, BadValue{"PELTO_PRESENT", "VSYNC"},
        BadValue{"PELTO_STATS", ""}, BadValue{"PELTO_STATS", "3"}, BadValue{"PELTO_STATS", "-1"},
        BadValue{"PELTO_STATS", "yes"}, BadValue{"PELTO_STATS", "01"},
        BadValue{"PELTO_GL_DEBUG", ""}, BadValue{"PELTO_GL_DEBUG", "2"},
        BadValue{"PELTO_GL_DEBUG", "yes"}, BadValue{"PELTO_GL_DEBUG", "01"},
        BadValue{"PELTO_WINDOW_PRESENT", ""}, BadValue{"PELTO_WINDOW_PRESENT", "blit"},
        BadValue{"PELTO_WINDOW_PRESENT", "Copy"}, BadValue{"PELTO_PROGRESS", ""}),
    [](const ::testing::TestParamInfo<BadValue>& param) {
      // GoogleTest wants unique names of letters, digits and underscores, which values such as ""
      // or " 3" are not, so the name is made from the variable and the value together.
      return pelto::test::SettingCaseName(param.param.variable, param.param.value);
    });

// Each word setting takes its words exactly: not empty, not a prefix or an
// extension of a word, not in another case; the message lists the words.
TEST(SettingsTest, WordSettingsTakeOnlyTheirWords) {
  // The expected text is the end of the message, after "is not usable: ".
  struct Case {
    const char* variable;
    std::vector<std::string> values;
    const char* expected;
  };
  // For the settings written as digits, "00", "+1" and "-0" show that the text is compared and not
  // its numeric value, by which they would pass as 0 or 1.
  const Case cases[] = {
      {"PELTO_VIDEO",
       {"", "wind", "head", "window ", " window", "windows", "headless0", "Window", "HEADLESS"},
       "expected window or headless"},
      {"PELTO_PRESENT",
       {"", "vsyn", "v", "immediat", "vsync ", "vsync0", "immediately", "Vsync", "IMMEDIATE"},
       "expected vsync or immediate"},
      {"PELTO_STATS",
       {"", "1 ", " 2", "10", "21", "00", "+1", "1\n"},
       "expected 1 (the stats line), 2 (with start-up phases) or 0 (off)"},
      {"PELTO_GL_DEBUG",
       {"", "1 ", "10", "00", "-0", "true", "on"},
       "expected 1 (report GL errors after every call) or 0 (off)"},
      {"PELTO_WINDOW_PRESENT",
       {"", "cop", "au", "s", "swapx", "copy ", "automatic", "Swap", "AUTO", "cOPY"},
       "expected auto, copy or swap"},
  };
  for (const Case& c : cases) {
    for (const std::string& value : c.values) {
      Settings s;
      std::string error;
      EXPECT_FALSE(Parse({{c.variable, value}}, &s, &error)) << c.variable << "=" << value;
      // The one value with a control character: the message shows its newline as the four
      // characters \x0A.
      const std::string shown = value == "1\n" ? "1\\x0A" : value;
      // Compares the complete message, so changing the wording or the order of the accepted words
      // in the parser means changing this table too.
      EXPECT_EQ(error, std::string("pelto: ") + c.variable + "=\"" + shown +
                           "\" is not usable: " + c.expected);
    }
  }
}

TEST(SettingsTest, VideoValuesAreTheBackendTableKeys) {
  Settings s;
  std::string error;
  EXPECT_FALSE(Parse({{"PELTO_VIDEO", "sdl"}}, &s, &error));
  EXPECT_EQ(error, "pelto: PELTO_VIDEO=\"sdl\" is not usable: expected window or headless");

  // A further backend is one more entry: accepted by its key, named in the message.
  const VideoBackendEntry three[] = {
      {"window", true, nullptr}, {"headless", false, nullptr}, {"web", true, nullptr}};
  // No display is set here, yet web is accepted, since naming a backend does not depend on one
  // being found.
  ASSERT_TRUE(ParseWith(three, {{"PELTO_VIDEO", "web"}}, &s, &error)) << error;
  // Compares addresses: the setting points into the table passed in and is no copy, so the table
  // must outlive the Settings.
  EXPECT_EQ(s.video, &three[2]);
  // The web entry carries the same true flag as window, and with it the vsync default.
  EXPECT_EQ(s.present, PresentMode::kVsync);
  EXPECT_FALSE(ParseWith(three, {{"PELTO_VIDEO", "tv"}}, &s, &error));
  // Three keys are joined by a comma and a final "or", where two take only the "or".
  EXPECT_EQ(error, "pelto: PELTO_VIDEO=\"tv\" is not usable: expected window, headless or web");

  // A program without a window system has no backend to choose and ignores PELTO_VIDEO.
  ASSERT_TRUE(ParseWith({}, {{"PELTO_VIDEO", "tv"}, {"PELTO_FRAMES", "3"}}, &s, &error));
  // The same "tv" was refused a moment ago with a table of three. With an empty table it is passed
  // over, while the other settings are still parsed.
  EXPECT_EQ(s.video, nullptr);
  EXPECT_EQ(s.frames, 3);
}

// The list that unknown PELTO_ variables are checked against is exactly
// what the parser reads, so a new setting cannot be warned about as unknown.
TEST(SettingsTest, SettingNamesAreWhatTheParserReads) {
  // Collects each name the parser asks for. Every answer is null, so the parse succeeds on
  // defaults, and a name asked for twice is kept once.
  std::set<std::string> read;
  Settings s;
  std::string error;
  ASSERT_TRUE(ParseSettingsFrom(
      [&read](const char* name) -> const char* {
        read.insert(name);
        return nullptr;
      },
      WindowBackends(), &s, &error));
  // The two display variables are read as well but are not PELTO_ settings, so they are taken out
  // before comparing.
  read.erase("DISPLAY");
  read.erase("WAYLAND_DISPLAY");
  const std::set<std::string> listed(SettingNames().begin(), SettingNames().end());
  // Equality works both ways: a setting that is read but not listed fails, and so does a listed
  // name that is no longer read.
  EXPECT_EQ(read, listed);
}

TEST(SettingsTest, ControlCharactersStayOnOneLine) {
  Settings s;
  std::string error;
  // The newline sits inside the value, where printing it raw would split the message in two.
  EXPECT_FALSE(Parse({{"PELTO_VIDEO", "tv\nhead"}}, &s, &error));
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_NE(error.find("tv\\x0Ahead"), std::string::npos) << error;
}

TEST(ScreenshotPathTest, NumberedPatterns) {
  // Each row goes through ParseScreenshotPattern and then ScreenshotPathForFrame, without the
  // settings parser around them.
  struct Case {
    const char* pattern;
    long frame;
    const char* path;
  };
  // Without a %d the path is the same for any frame. The padding is a least width and never cuts:
  // %02d turns 123 into 123, and %010d turns 42 into 0000000042. The number may also stand in a
  // directory name, as in /tmp/f3/a.png.
  const Case cases[] = {
      {"/tmp/a.png", 7, "/tmp/a.png"},          {"/tmp/a%d.png", 1, "/tmp/a1.png"},
      {"/tmp/a%d.png", 1234, "/tmp/a1234.png"}, {"/tmp/a%04d.png", 7, "/tmp/a0007.png"},
      {"/tmp/a%02d.png", 123, "/tmp/a123.png"}, {"/tmp/%010d-x.png", 42, "/tmp/0000000042-x.png"},
      {"/tmp/f%d/a.png", 3, "/tmp/f3/a.png"},
  };
  for (const Case& c : cases) {
    ScreenshotPattern pattern;
    std::string why;
    // Stops at the first pattern that does not parse, since the path below would be made from an
    // unfilled pattern.
    ASSERT_TRUE(ParseScreenshotPattern(c.pattern, &pattern, &why)) << c.pattern << ": " << why;
    EXPECT_EQ(ScreenshotPathForFrame(pattern, c.frame), c.path) << c.pattern;
  }
}

}  // namespace
}  // namespace pelto::platform
