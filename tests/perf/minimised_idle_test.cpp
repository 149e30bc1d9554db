// A minimised window idles: with PELTO_PRESENT=immediate and no screenshot
// asked for, the viewer draws nothing while minimised and presents once a
// refresh, so it uses at most 5% of one core, while its frames still count
// (PELTO_FRAMES ends the run). With PELTO_SCREENSHOT set the frames are
// still drawn, paced to the refresh, and the screenshot is the one the same
// run writes when its window stays up. Runs under Xvfb with openbox
// (DISPLAY set by run_with_xvfb.sh --wm openbox); xdotool minimises the
// window as soon as it shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include "tests/perf/child_process.h"

namespace pelto::test {
namespace {

constexpr double kIdleShare = 0.05;  // of one core
constexpr double kSettleSeconds = 1.0;
constexpr double kSampleSeconds = 4.0;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class MinimisedWindowTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no DISPLAY (run under Xvfb)";
    char pattern[] = "/tmp/pelto-minimised.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
  }
  void TearDown() override {
    if (!scratch_.empty()) std::system(("rm -rf '" + scratch_ + "'").c_str());
  }

  std::map<std::string, std::string> Env(int frames) const {
    return {{"PELTO_VIDEO", "window"},
            {"PELTO_PRESENT", "immediate"},
            {"PELTO_WINDOW_PRESENT", GetParam()},
            {"PELTO_TIME", "1000"},
            {"PELTO_FRAMES", std::to_string(frames)},
            {"PELTO_KEYS", "right@1-100000"},
            {"DISPLAY", std::getenv("DISPLAY")}};
  }

  // Starts the viewer and minimises its window as soon as it shows.
  void StartMinimised(BackgroundChild* child, const std::map<std::string, std::string>& env) {
    ASSERT_TRUE(child->Start({PELTO_BINARY}, PELTO_ASSETS_DIR, env, scratch_ + "/stderr"));
    const int status = std::system(
        "timeout 30 xdotool search --sync --onlyvisible --name '^Pelto D3D test$' "
        "windowminimize --sync");
    ASSERT_EQ(status, 0) << "xdotool found no window to minimise; the viewer said: "
                         << ReadFile(scratch_ + "/stderr");
  }

  std::string scratch_;
};

TEST_P(MinimisedWindowTest, IdlesAndStillCountsFrames) {
  constexpr int kFrames = 720;  // 12 s at 60 Hz
  BackgroundChild child;
  StartMinimised(&child, Env(kFrames));
  const Clock::time_point minimised = Clock::now();
  const double cpu_at_minimise = child.CpuSeconds();

  std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
  const double cpu_start = child.CpuSeconds();
  const Clock::time_point sample_start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(kSampleSeconds));
  const double cpu_end = child.CpuSeconds();
  const double sampled = Since(sample_start);
  if (cpu_end < 0 || cpu_start < 0) {
    // Ended already: all its frames came within seconds of being minimised.
    const ChildResult ended = child.Wait(1);
    const double share = (ended.cpu_s - cpu_at_minimise) / Since(minimised);
    FAIL() << kFrames << " frames ended " << Since(minimised)
           << " s after the window was minimised, using " << share * 100
           << "% of a core meanwhile: a minimised window's presents are not paced";
  }
  const double share = (cpu_end - cpu_start) / sampled;
  std::printf("minimised (%s): %.1f%% of a core over %.1f s\n", GetParam(), share * 100, sampled);
  EXPECT_LE(share, kIdleShare) << "the minimised viewer used " << share * 100 << "% of a core over "
                               << sampled << " s";

  // It goes on presenting at the refresh rate until PELTO_FRAMES ends it.
  const ChildResult result = child.Wait(60);
  EXPECT_EQ(result.exit_code, 0) << ReadFile(scratch_ + "/stderr");
  EXPECT_GE(Since(minimised), kSettleSeconds + kSampleSeconds);
}

TEST_P(MinimisedWindowTest, WithAScreenshotFramesAreStillDrawn) {
  // 10 s at 60 Hz, less the few drawn before the window is minimised; at
  // full speed well under 4 s.
  constexpr int kFrames = 600;
  BackgroundChild child;
  auto env = Env(kFrames);
  env["PELTO_SCREENSHOT"] = scratch_ + "/minimised.png";
  StartMinimised(&child, env);
  const Clock::time_point minimised = Clock::now();
  const ChildResult result = child.Wait(60);
  ASSERT_EQ(result.exit_code, 0) << ReadFile(scratch_ + "/stderr");
  EXPECT_GE(Since(minimised), 4.0) << "a minimised window's frames came faster than the refresh";

  env["PELTO_SCREENSHOT"] = scratch_ + "/shown.png";
  const ChildResult shown = RunChild({PELTO_BINARY}, PELTO_ASSETS_DIR, env, 60);
  ASSERT_EQ(shown.exit_code, 0);
  const std::string shot = ReadFile(scratch_ + "/minimised.png");
  ASSERT_FALSE(shot.empty());
  EXPECT_TRUE(shot == ReadFile(scratch_ + "/shown.png"))
      << "the minimised window's last frame differs from the same frame in a window left up";
}

INSTANTIATE_TEST_SUITE_P(WindowPresent, MinimisedWindowTest, ::testing::Values("copy", "swap"),
                         [](const auto& param_info) { return std::string(param_info.param); });

}  // namespace
}  // namespace pelto::test
