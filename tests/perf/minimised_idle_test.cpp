// A minimised window idles: with PELTO_PRESENT=immediate and no screenshot
// asked for, the viewer draws nothing while minimised and presents once a
// refresh, so it uses at most 5% of one core, while its frames still count
// (PELTO_FRAMES ends the run). With PELTO_SCREENSHOT set the frames are
// still drawn, paced to the refresh, and the screenshot is the one the same
// run writes when its window stays up. Runs under Xvfb with openbox
// (DISPLAY set by run_with_xvfb.sh --wm openbox); xdotool minimises the
// window.
//
// What is measured is the presents per second over an interval sampled
// while the window is minimised, read from the viewer's PELTO_PROGRESS
// file: unpaced, the copied path presents hundreds of frames a second, so
// how many frames came before the minimise does not decide the verdict.
#include <gtest/gtest.h>
#include <signal.h>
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
constexpr double kRefreshHz = 60;    // Xvfb cannot sync: the viewer paces to 60 Hz
// Paced presents stay under this; unpaced ones are far above it.
constexpr double kMostPresentsPerSecond = kRefreshHz * 1.25;
constexpr double kSettleSeconds = 1.0;
constexpr double kSampleSeconds = 4.0;
constexpr double kWindowTimeoutSeconds = 30;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// What a command printed on stdout, and whether it exited 0.
bool Capture(const std::string& command, std::string* out) {
  out->clear();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) *out += buffer;
  return pclose(pipe) == 0;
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
            {"PELTO_PROGRESS", scratch_ + "/progress"},
            {"DISPLAY", std::getenv("DISPLAY")}};
  }

  // Frames presented so far, by the progress file; -1 before it says.
  long Presents() const {
    // Two reads that agree: the viewer rewrites the line while we read.
    for (int tries = 0; tries < 100; ++tries) {
      const std::string first = ReadFile(scratch_ + "/progress");
      if (first.empty() || first.back() != '\n' || first != ReadFile(scratch_ + "/progress")) {
        continue;
      }
      return std::stol(first);
    }
    return -1;
  }

  // Starts the viewer and minimises its window once it presents. The viewer
  // is stopped while the window manager minimises the window, so it cannot
  // end the run meanwhile however fast it presents, and it goes on with the
  // window minimised. Returns the presents counted when it went on.
  long StartMinimised(BackgroundChild* child, const std::map<std::string, std::string>& env) {
    const std::string stderr_path = scratch_ + "/stderr";
    EXPECT_TRUE(child->Start({PELTO_BINARY}, PELTO_ASSETS_DIR, env, stderr_path));
    const Clock::time_point start = Clock::now();
    while (Presents() < 1) {
      if (!child->Running() || Since(start) > kWindowTimeoutSeconds) {
        ADD_FAILURE() << "the viewer presented no frame within " << kWindowTimeoutSeconds
                      << " s; it said: " << ReadFile(stderr_path);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (kill(child->pid(), SIGSTOP) != 0) {
      ADD_FAILURE() << "cannot stop the viewer";
      return -1;
    }
    std::string window;
    bool found = false;
    while (!(found = Capture("xdotool search --onlyvisible --name '^Pelto D3D test$'", &window))) {
      if (Since(start) > kWindowTimeoutSeconds) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    window = window.substr(0, window.find('\n'));
    std::string ignored;
    const bool minimised =
        found && Capture("timeout 30 xdotool windowminimize --sync " + window, &ignored);
    kill(child->pid(), SIGCONT);
    if (!found || !minimised) {
      ADD_FAILURE() << (found ? "xdotool could not minimise window " + window
                              : std::string("no visible window of the viewer's within ") +
                                    std::to_string(kWindowTimeoutSeconds) + " s")
                    << "; the viewer said: " << ReadFile(stderr_path);
      return -1;
    }
    return Presents();
  }

  // Samples the presents per second and the CPU share over kSampleSeconds,
  // after kSettleSeconds for the viewer to see that it is minimised, and
  // expects the presents paced to the refresh and still counting. False,
  // with a failure, when the run ended before the interval did (its presents
  // were not paced).
  bool SamplePacedWhileMinimised(BackgroundChild* child, double* cpu_share) {
    const Clock::time_point minimised = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const double cpu_start = child->CpuSeconds();
    const long presents_start = Presents();
    const Clock::time_point sample_start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kSampleSeconds));
    const double cpu_end = child->CpuSeconds();
    const long presents_end = Presents();
    const double sampled = Since(sample_start);
    // An ended child still reads as a zombie until it is reaped: ask first.
    if (!child->Running() || cpu_start < 0 || cpu_end < 0) {
      ADD_FAILURE() << "the run had ended " << Since(minimised)
                    << " s after the window was minimised, at " << Presents()
                    << " frames: a minimised window's presents are not paced";
      return false;
    }
    const double rate = static_cast<double>(presents_end - presents_start) / sampled;
    *cpu_share = (cpu_end - cpu_start) / sampled;
    std::printf("minimised (%s): %.1f presents/s, %.1f%% of a core over %.1f s\n", GetParam(), rate,
                *cpu_share * 100, sampled);
    EXPECT_LE(rate, kMostPresentsPerSecond)
        << "a minimised window presents faster than the refresh";
    EXPECT_GE(rate, kRefreshHz / 4) << "a minimised window's frames stopped counting";
    return true;
  }

  std::string scratch_;
};

TEST_P(MinimisedWindowTest, IdlesAndStillCountsFrames) {
  constexpr int kFrames = 480;  // 8 s at 60 Hz
  BackgroundChild child;
  const long before = StartMinimised(&child, Env(kFrames));
  ASSERT_GE(before, 1);
  double share = 0;
  ASSERT_TRUE(SamplePacedWhileMinimised(&child, &share));
  EXPECT_LE(share, kIdleShare) << "the minimised viewer used " << share * 100 << "% of a core";

  // It goes on presenting until PELTO_FRAMES ends it.
  const ChildResult result = child.Wait(60);
  EXPECT_EQ(result.exit_code, 0) << ReadFile(scratch_ + "/stderr");
  EXPECT_EQ(Presents(), kFrames);
}

TEST_P(MinimisedWindowTest, WithAScreenshotFramesAreStillDrawn) {
  constexpr int kFrames = 420;  // 7 s at 60 Hz
  BackgroundChild child;
  auto env = Env(kFrames);
  env["PELTO_SCREENSHOT"] = scratch_ + "/minimised.png";
  const long before = StartMinimised(&child, env);
  ASSERT_GE(before, 1);
  double share = 0;  // drawing while minimised: no bound on it here
  ASSERT_TRUE(SamplePacedWhileMinimised(&child, &share));
  const ChildResult result = child.Wait(60);
  ASSERT_EQ(result.exit_code, 0) << ReadFile(scratch_ + "/stderr");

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
