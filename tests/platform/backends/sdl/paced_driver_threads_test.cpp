#include "backends/sdl/paced_driver_threads.h"

#include <gtest/gtest.h>

namespace pelto::platform {
namespace {

TEST(PacedDriverThreadsTest, OnlyPacedSmallWindowsWithoutTheUsersOwnSetting) {
  struct Case {
    bool paced;
    int width;
    int height;
    const char* user;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {true, 640, 480, nullptr, 4},
      {true, 1280, 720, nullptr, 4},
      {true, 1281, 720, nullptr, std::nullopt},  // larger frames keep every core
      {true, 1920, 1080, nullptr, std::nullopt},
      {false, 640, 480, nullptr, std::nullopt},  // unpaced frames draw as fast as they can
      {true, 640, 480, "8", std::nullopt},       // the user's LP_NUM_THREADS stands
      {true, 640, 480, "", std::nullopt},
      {true, 0, 480, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PacedDriverThreads(c.paced, c.width, c.height, c.user), c.expected)
        << c.paced << " " << c.width << "x" << c.height << " " << (c.user ? c.user : "(unset)");
  }
}

}  // namespace
}  // namespace pelto::platform
