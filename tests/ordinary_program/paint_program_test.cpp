// The ordinary program that draws only on WM_PAINT from a GetMessage loop,
// run headless: it gets a paint for every frame a run scripts (and draws
// what the D3DX matrices place), waits without spinning when nothing is
// scripted, and ends by the key script's Esc or a signal.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "tests/program/program_run.h"
#include "tests/support/png_image.h"

namespace pelto::testing {
namespace {

using Env = std::map<std::string, std::string>;
using Pixel = test::RgbImage::Pixel;

int StatsFrames(const RunResult& r) {
  std::smatch match;
  static const std::regex kFrames(R"(pelto: frames=([0-9]+) )");
  return std::regex_search(r.err, match, kFrames) ? std::stoi(match[1]) : -1;
}

class PaintProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("paint-program");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  RunResult Run(Env env) {
    env.emplace("PELTO_VIDEO", "headless");
    env.emplace("PELTO_STATS", "1");
    return RunProgram(PELTO_PAINT_PROGRAM_PATH, env, dir_, 60);
  }

  std::string dir_;
};

// Frame k clears to the k-th of red, green, blue (200 each) and draws the
// white rectangle x 50..250, y 60..160 (a unit square scaled by 200 x 100
// and moved to (50, 60), in a projection of client pixels).
TEST_F(PaintProgramTest, EachScriptedFrameIsAPaintOfItsOwn) {
  const RunResult r = Run({{"PELTO_FRAMES", "3"}, {"PELTO_SCREENSHOT", dir_ + "/frame%d.png"}});
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(StatsFrames(r), 3) << r.err;
  const Pixel clear[3] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
  const Pixel white{255, 255, 255};
  for (int k = 1; k <= 3; ++k) {
    const auto image = test::ReadScreenshotPng(dir_ + "/frame" + std::to_string(k) + ".png");
    ASSERT_TRUE(image.has_value()) << "frame " << k;
    const Pixel background = clear[k - 1];
    EXPECT_EQ(image->At(400, 300), background) << "frame " << k;
    EXPECT_EQ(image->At(150, 110), white) << "frame " << k;
    // The rectangle's edges: pixel centres inside on 50 and 249, 60 and 159.
    EXPECT_EQ(image->At(50, 60), white) << "frame " << k;
    EXPECT_EQ(image->At(249, 159), white) << "frame " << k;
    EXPECT_EQ(image->At(49, 110), background) << "frame " << k;
    EXPECT_EQ(image->At(250, 110), background) << "frame " << k;
    EXPECT_EQ(image->At(150, 59), background) << "frame " << k;
    EXPECT_EQ(image->At(150, 160), background) << "frame " << k;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/frame4.png"));
}

// The key script's frames come as paints too: Esc before frame 3 closes the
// window after two frames.
TEST_F(PaintProgramTest, TheKeyScriptsEscapeArrivesAtItsFrame) {
  const RunResult r = Run({{"PELTO_KEYS", "escape@3"}});
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(StatsFrames(r), 2) << r.err;
}

// Nothing scripted: the first paint, then GetMessage waits (CPU time stays
// small) until SIGINT ends the run.
TEST_F(PaintProgramTest, WaitsForMessagesWithoutSpinning) {
  ProgramRun run(PELTO_PAINT_PROGRAM_PATH, {{"PELTO_VIDEO", "headless"}, {"PELTO_STATS", "1"}},
                 dir_);
  ASSERT_TRUE(run.started());
  sleep(2);
  ASSERT_TRUE(run.Running());
  run.Signal(SIGINT);
  const RunResult r = run.Wait(30);
  ASSERT_FALSE(r.timed_out) << r.err;
  EXPECT_FALSE(r.exited) << r.err;
  EXPECT_EQ(r.term_signal, SIGINT) << r.err;
  EXPECT_EQ(StatsFrames(r), 1) << r.err;
  EXPECT_LT(r.cpu_seconds, 1.0) << "a waiting GetMessage should not spin";
}

}  // namespace
}  // namespace pelto::testing
