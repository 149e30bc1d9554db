// The program's run, its presented frames handed in as the device hands
// them: frame counting with PELTO_FRAMES, the key script against the present
// count, and numbered screenshots. One run of presents, so one test in order.
#include "run/program_run.h"

#include <unistd.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/run.h"
#include "run/window_backends.h"
#include "settings/settings.h"
#include "tests/support/png_image.h"
#include "tests/support/test_window.h"

namespace {

const std::filesystem::path kShotDir =
    std::filesystem::temp_directory_path() / ("pelto-hooks-test-" + std::to_string(getpid()));

// Before anything reads the settings.
const bool kSettings = [] {
  std::filesystem::create_directories(kShotDir);
  setenv("PELTO_VIDEO", "headless", 1);
  setenv("PELTO_FRAMES", "4", 1);
  setenv("PELTO_KEYS", "space@2-3,escape@3", 1);
  setenv("PELTO_PRESENT", "immediate", 1);
  setenv("PELTO_SCREENSHOT", (kShotDir / "f%02d.png").c_str(), 1);
  unsetenv("PELTO_STATS");
  return true;
}();

// A 2 x 1 frame whose red channel is the frame's number.
class NumberedFrame : public pelto::platform::FrameSource {
 public:
  explicit NumberedFrame(int number) : number_(number) {}
  bool ReadRgb(std::vector<std::uint8_t>* rgb, int* width, int* height) override {
    *rgb = {static_cast<std::uint8_t>(number_), 10, 20, 30, 40, 50};
    *width = 2;
    *height = 1;
    return true;
  }

 private:
  int number_;
};

std::vector<MSG> DrainMessages() {
  std::vector<MSG> messages;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) messages.push_back(msg);
  return messages;
}

void Present(int number) {
  NumberedFrame frame(number);
  pelto::platform::TheRun().FramePresented(frame, false);
}

TEST(ProgramRunTest, FramesKeysAndNumberedScreenshots) {
  // Made and installed as main() does, in the place of the test run.
  static pelto::platform::ProgramRun run(pelto::platform::WindowBackends());
  std::string error;
  ASSERT_TRUE(run.ReadSettings(&error)) << error;
  pelto::platform::InstallRun(run);
  HWND hwnd = pelto::test::OpenTestWindow("Hooks_Test");
  ASSERT_NE(hwnd, nullptr);

  // Frame 1.
  EXPECT_TRUE(DrainMessages().empty());
  EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 0);
  Present(1);

  // Frame 2: space goes down, as a message and in the key state.
  std::vector<MSG> messages = DrainMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].hwnd, hwnd);
  EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(messages[0].wParam, static_cast<WPARAM>(VK_SPACE));
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_SPACE)), 0x8001u);
  Present(2);

  // Frame 3: Esc's key-down arrives before the frame; space is held, not pressed again.
  messages = DrainMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(messages[0].wParam, static_cast<WPARAM>(VK_ESCAPE));
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_SPACE)), 0x8000u);
  Present(3);

  // Frame 4: both keys come up.
  messages = DrainMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(messages[1].message, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 0);
  EXPECT_EQ(run.presented_frames(), 3);
  Present(4);

  // PELTO_FRAMES=4: the quit message follows the fourth present.
  messages = DrainMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_QUIT));

  // The numbered files are written by worker threads; the end of the run waits for them.
  EXPECT_TRUE(run.Finish(false));
  for (int n = 1; n <= 4; ++n) {
    const std::string path = kShotDir / ("f0" + std::to_string(n) + ".png");
    const auto image = pelto::test::ReadScreenshotPng(path);
    ASSERT_TRUE(image.has_value()) << path;
    EXPECT_EQ(image->rgb,
              (std::vector<std::uint8_t>{static_cast<std::uint8_t>(n), 10, 20, 30, 40, 50}));
  }
  std::filesystem::remove_all(kShotDir);

  EXPECT_EQ(pelto::platform::CurrentSettings().present, pelto::platform::PresentMode::kImmediate);
}

}  // namespace
