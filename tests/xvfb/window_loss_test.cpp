// The real window under Xvfb where it cannot be had or stops existing: no
// GL driver for its context, and the window destroyed by another client
// while frames run. Runs under run_with_xvfb.sh, which provides DISPLAY.
// PELTO_PROGRAM_PATH names the binary under test.
#include "tests/xvfb/xvfb_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pelto::testing {
namespace {

class WindowLossTest : public XvfbFixture {
 protected:
  WindowLossTest() : XvfbFixture("window-loss") {}

  // Starts the viewer, destroys its window from this connection (as
  // `xdotool windowclose` does) once `ready` says so, and waits for the end.
  template <typename Ready>
  RunResult DestroyWindowWhen(const std::string& shot, Ready ready) {
    ProgramRun run(PELTO_PROGRAM_PATH,
                   WindowEnv({{"PELTO_SCREENSHOT", shot}, {"PELTO_STATS", "1"}}), dir_);
    EXPECT_TRUE(run.started());
    const Window w = WaitForWindow(run, 15);
    EXPECT_NE(w, 0u);
    if (w != 0) {
      EXPECT_TRUE(ready(w));
      XDestroyWindow(display_, w);
      XSync(display_, False);
    }
    return run.Wait(15);
  }
};

TEST_F(WindowLossTest, NoGlDriverIsToldInOneLineWithItsPackages) {
  std::filesystem::create_directory(dir_ + "/no-drivers");
  const RunResult r = RunProgram(
      PELTO_PROGRAM_PATH,
      WindowEnv({{"PELTO_FRAMES", "2"}, {"LIBGL_DRIVERS_PATH", dir_ + "/no-drivers"}}), dir_, 30);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal << "\n" << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.err.find("X Error"), std::string::npos) << r.err;
  int told = 0;
  for (const std::string& line : r.ErrLines()) {
    if (line.find("libgl1-mesa-dri") != std::string::npos &&
        line.find("OpenGL") != std::string::npos) {
      ++told;
    }
  }
  EXPECT_EQ(told, 1) << r.err;
}

// Like the close box: teardown, the stats line, the screenshot, exit 0.
TEST_F(WindowLossTest, WindowDestroyedByAnotherClientEndsTheRunCleanly) {
  const std::string shot = dir_ + "/gone.png";
  const RunResult r = DestroyWindowWhen(shot, [&](Window w) { return WaitForAFrame(w, 15); });
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal << " timed out " << r.timed_out << "\n"
                        << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err.find("X Error"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("pelto: frames="), std::string::npos) << r.err;
  EXPECT_TRUE(test::ReadScreenshotPng(shot).has_value()) << r.err;
}

// Destroyed the moment it is mapped, before or while the GL context is made
// and before any frame: the run still ends as after the close box at that
// point, which without a presented frame is the "no frame" line and exit 1.
TEST_F(WindowLossTest, WindowDestroyedAtOnceEndsTheRunWithoutAnXError) {
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string shot = dir_ + "/early" + std::to_string(i) + ".png";
    const RunResult r = DestroyWindowWhen(shot, [](Window) { return true; });
    ASSERT_TRUE(r.exited) << "signal " << r.term_signal << " timed out " << r.timed_out << "\n"
                          << r.err;
    EXPECT_EQ(r.err.find("X Error"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("pelto: frames="), std::string::npos) << r.err;
    if (std::filesystem::exists(shot)) {
      EXPECT_EQ(r.exit_code, 0) << r.err;
    } else {
      EXPECT_EQ(r.exit_code, 1) << r.err;
      EXPECT_NE(r.err.find("no frame was presented"), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace pelto::testing
