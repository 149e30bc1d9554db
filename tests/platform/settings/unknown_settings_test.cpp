// PELTO_ variables that are no setting: which setting is suggested, and the
// lines for an environment.
#include "settings/unknown_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings_parser.h"

namespace pelto::platform {
namespace {

// Each row of the table gives a mistyped name and the setting that should be offered for it,
// compared against the real list from SettingNames(). Closeness depends on more than the number of
// wrong letters: PELTO_SCRENSHOTS has one letter missing and one too many and still finds
// PELTO_SCREENSHOT, while PELTO_VID lacks two letters of PELTO_VIDEO and finds nothing.
TEST(UnknownSettingsTest, NearestSetting) {
  struct Case {
    std::string name;
    const char* nearest;  // "" when none is near
  };
  const Case cases[] = {
      {"PELTO_FRAMEZ", "PELTO_FRAMES"},
      {"PELTO_FRAME", "PELTO_FRAMES"},
      {"PELTO_frames", "PELTO_FRAMES"},
      {"PELTO_KYES", "PELTO_KEYS"},
      {"PELTO_TIMES", "PELTO_TIME"},
      {"PELTO_SCREEN_SHOT", "PELTO_SCREENSHOT"},
      {"PELTO_SCRENSHOTS", "PELTO_SCREENSHOT"},
      {"PELTO_PRESNT", "PELTO_PRESENT"},
      {"PELTO_WINDOWPRESENT", "PELTO_WINDOW_PRESENT"},
      {"PELTO_WINDOW_PRESNET", "PELTO_WINDOW_PRESENT"},
      {"PELTO_GLDEBUG", "PELTO_GL_DEBUG"},
      {"PELTO_CLIENTSIZE", "PELTO_CLIENT_SIZE"},
      {"PELTO_STAT", "PELTO_STATS"},
      {"PELTO_VIDOE", "PELTO_VIDEO"},
      // Too far from every setting to guess.
      {"PELTO_VID", ""},
      {"PELTO_SIZE", ""},
      {"PELTO_FPS", ""},
      {"PELTO_XYZZY", ""},
      {"PELTO_", ""},
      {"PELTO_" + std::string(100000, 'K'), ""},
  };
  for (const Case& c : cases) {
    // The name is cut to 40 characters so that a failure of the 100,006-character case doesn't
    // flood the log.
    EXPECT_EQ(NearestSetting(c.name, SettingNames()), c.nearest) << c.name.substr(0, 40);
  }
}

TEST(UnknownSettingsTest, OneLineForEachPeltoVariableThatIsNoSetting) {
  // Entries have the form NAME=value and end with a null pointer, as in environ. The expected
  // lines come sorted by name, not in this order, and the two PELTO_FRAMEZ entries give one line.
  // An entry without "=" counts as a name, and a tab is written out as \x09.
  const char* const environment[] = {
      "PELTO_FRAMES=3", "PELTO_XYZZY=1",         "HOME=/root",       "PELTO_FRAMEZ=3",
      "pelto_frames=3", "PELTO_CLIENT_SIZE=9x9", "PELTO_FRAMEZ=4",   "PELTO_TAB\tX=1",
      "PELTO_NO_VALUE", "PELTOFRAMES=3",         "PELTO_GL_DEBUG=1", "PELTO_WINDOW_PRESENT=copy",
      nullptr};
  EXPECT_EQ(UnknownSettingLines(environment, SettingNames()),
            (std::vector<std::string>{
                "pelto: PELTO_FRAMEZ is not a setting; did you mean PELTO_FRAMES?",
                "pelto: PELTO_NO_VALUE is not a setting",
                "pelto: PELTO_TAB\\x09X is not a setting",
                "pelto: PELTO_XYZZY is not a setting",
            }));
  const char* const clean[] = {"PELTO_VIDEO=headless", "PATH=/bin", nullptr};
  EXPECT_TRUE(UnknownSettingLines(clean, SettingNames()).empty());
}

}  // namespace
}  // namespace pelto::platform
