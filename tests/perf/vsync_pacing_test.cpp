// In a window with PELTO_PRESENT=vsync the viewer waits for the display by
// sleeping to each deadline, never by spinning: a 10-second run at 60 Hz may
// use no more CPU time than drawing and showing its 600 frames does without
// pacing (the same window, PELTO_PRESENT=immediate), plus 2% of one core.
// The margin here (x1.5 + 0.5 s) keeps a busy machine from failing it; a
// spinning wait adds about 10 s of one core and still fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/perf/child_process.h"

namespace pelto::test {
namespace {

constexpr int kFrames = 600;
constexpr double kRunSeconds = 10.0;  // 600 frames at 60 Hz
constexpr double kIdleShare = 0.02;   // of one core

std::map<std::string, std::string> Common() {
  return {{"PELTO_FRAMES", std::to_string(kFrames)}, {"PELTO_TIME", "1000"}};
}

ChildResult RunWindowed(const Xvfb& xvfb, const char* present, double timeout_s) {
  auto env = Common();
  env["PELTO_VIDEO"] = "window";
  env["PELTO_PRESENT"] = present;
  env["DISPLAY"] = xvfb.display();
  return RunChild({PELTO_BINARY}, PELTO_ASSETS_DIR, env, timeout_s);
}

TEST(VsyncPacingTest, WindowedRunSleepsInsteadOfSpinning) {
  Xvfb xvfb;
  std::string why;
  if (!xvfb.Start(&why)) GTEST_SKIP() << "Xvfb cannot start: " << why;

  const ChildResult drawing = RunWindowed(xvfb, "immediate", 120);
  ASSERT_TRUE(drawing.started);
  ASSERT_EQ(drawing.exit_code, 0) << "the unpaced reference run failed";

  const ChildResult paced = RunWindowed(xvfb, "vsync", 60);
  ASSERT_TRUE(paced.started);
  ASSERT_EQ(paced.exit_code, 0) << "the vsync run failed";

  EXPECT_GE(paced.wall_s, 8.0) << "600 vsync frames came faster than 60 Hz";
  // 10 s of frames, or the unpaced run's time where a busy machine draws
  // slower than 60 Hz; pacing at half the rate would take 20 s.
  const double slowest = std::max(10.0, drawing.wall_s) * 1.4;
  EXPECT_LE(paced.wall_s, slowest)
      << "600 vsync frames took far longer than 10 s (unpaced " << drawing.wall_s << " s)";

  const double budget = drawing.cpu_s + kIdleShare * kRunSeconds;
  const double limit = budget * 1.5 + 0.5;
  EXPECT_LE(paced.cpu_s, limit) << "the vsync run used " << paced.cpu_s << " s of CPU in "
                                << paced.wall_s << " s; the same " << kFrames
                                << " frames unpaced took " << drawing.cpu_s << " s (budget "
                                << budget << " s, limit " << limit << " s)";
  std::printf("window, %d frames: immediate %.3f s CPU in %.3f s; vsync %.3f s CPU in %.3f s\n",
              kFrames, drawing.cpu_s, drawing.wall_s, paced.cpu_s, paced.wall_s);
}

}  // namespace
}  // namespace pelto::test
