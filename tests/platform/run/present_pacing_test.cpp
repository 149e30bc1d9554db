// What paces presents: the surface's waiting present or the run's sleep,
// exactly one of them, chosen as the device is made; and the run following
// that choice as frames are presented.
#include "run/present_pacing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gl/gl_surface.h"
#include "run/frame_pacer.h"
#include "run/program_run.h"
#include "run/window_backends.h"

namespace pelto::platform {
namespace {

constexpr std::int64_t kMs = 1000000;

// A window surface whose swap interval request is answered as asked:
// kWaits accepts vsync and then waits in each swap (a GPU's driver),
// kDoesNotWait accepts it and swaps at once (llvmpipe), kRefuses refuses it.
enum class Driver { kWaits, kDoesNotWait, kRefuses };

class FakeSurface final : public GlSurface {
 public:
  explicit FakeSurface(Driver driver) : driver_(driver) {}
  bool MakeCurrent() override { return true; }
  bool IsHeadless() const override { return false; }
  void GetDrawableSize(int* width, int* height) const override { *width = *height = 4; }
  void Swap() override {}
  bool SetSwapInterval(bool vsync) override {
    asked_.push_back(vsync);
    if (driver_ == Driver::kRefuses && vsync) return false;
    return vsync && driver_ == Driver::kWaits;
  }
  int RefreshRateHz() const override { return 60; }
  const std::vector<bool>& asked() const { return asked_; }

 private:
  Driver driver_;
  std::vector<bool> asked_;
};

TEST(PresentPacingTest, ExactlyOneMechanismFromTheModeAndWhatTheSurfaceSays) {
  struct Case {
    PresentMode mode;
    Driver driver;
    PresentPacing pacing;
  };
  const Case cases[] = {
      {PresentMode::kVsync, Driver::kWaits, PresentPacing::kPresentWaits},
      {PresentMode::kVsync, Driver::kDoesNotWait, PresentPacing::kRunSleeps},
      {PresentMode::kVsync, Driver::kRefuses, PresentPacing::kRunSleeps},
      {PresentMode::kImmediate, Driver::kWaits, PresentPacing::kUnpaced},
      {PresentMode::kImmediate, Driver::kDoesNotWait, PresentPacing::kUnpaced},
      {PresentMode::kImmediate, Driver::kRefuses, PresentPacing::kUnpaced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " +
                 std::to_string(static_cast<int>(c.driver)));
    FakeSurface surface(c.driver);
    EXPECT_EQ(ChoosePresentPacing(c.mode, surface), c.pacing);
    // The interval the mode wants is asked for, and none is left where the
    // run sleeps (the swap must not wait as well); immediate asks for none,
    // so that a driver defaulting to vsync does not wait unasked.
    const std::vector<bool> asked = c.pacing == PresentPacing::kRunSleeps
                                        ? std::vector<bool>{true, false}
                                        : std::vector<bool>{c.mode == PresentMode::kVsync};
    EXPECT_EQ(surface.asked(), asked);
  }
}

TEST(FramePacerTest, SleepsOnAFixedGrid) {
  FramePacer pacer(50);  // 20 ms
  ASSERT_EQ(pacer.period_ns(), 20 * kMs);
  EXPECT_EQ(pacer.Presented(1000 * kMs), 1000 * kMs);  // first present: no sleep
  EXPECT_EQ(pacer.Presented(1001 * kMs), 1020 * kMs);  // back after 1 ms: sleep to the deadline
  EXPECT_EQ(pacer.Presented(1023 * kMs), 1040 * kMs);  // the grid does not drift with work
  EXPECT_EQ(pacer.Presented(1039 * kMs), 1060 * kMs);  // just before the deadline: still on it
}

TEST(FramePacerTest, LateFrameRestartsTheGrid) {
  FramePacer pacer(100);  // 10 ms
  pacer.Presented(0);
  EXPECT_EQ(pacer.Presented(1 * kMs), 10 * kMs);
  EXPECT_EQ(pacer.Presented(45 * kMs), 45 * kMs);  // late: no catching up with a burst
  EXPECT_EQ(pacer.Presented(46 * kMs), 55 * kMs);
  EXPECT_EQ(FramePacer(0).period_ns(), 1000000000 / 60);  // unknown refresh: 60 Hz
}

TEST(FramePacerTest, SleepUntilReachesTheDeadline) {
  const std::int64_t deadline = MonotonicNowNs() + 20 * kMs;
  SleepUntilNs(deadline);
  EXPECT_GE(MonotonicNowNs(), deadline);
}

class NoFrame final : public FrameSource {
 public:
  bool ReadRgb(std::vector<std::uint8_t>*, int*, int*) override { return false; }
};

// The time `presents` presents take through a program's run made with
// PELTO_PRESENT=`mode` and a device on a surface with `driver` (none: a
// device that never asked the run), the window minimised or not. The run
// has no display, so it paces to 60 Hz.
double PresentsMs(const char* mode, std::optional<Driver> driver, bool minimized, int presents) {
  setenv("PELTO_VIDEO", "headless", 1);
  setenv("PELTO_PRESENT", mode, 1);
  ProgramRun run(WindowBackends());
  std::string error;
  EXPECT_TRUE(run.ReadSettings(&error)) << error;
  if (driver) {
    FakeSurface surface(*driver);
    run.PresentOptionsFor(surface);
  }
  NoFrame frame;
  const std::int64_t start = MonotonicNowNs();
  for (int i = 0; i < presents; ++i) run.FramePresented(frame, minimized);
  return static_cast<double>(MonotonicNowNs() - start) / 1e6;
}

TEST(PresentPacingTest, TheRunSleepsOnlyWherePresentsDoNotWait) {
  constexpr int kPresents = 13;                      // 12 periods after the first
  constexpr double kPacedMs = 12 * 1000.0 / 60 - 1;  // the grid's 200 ms, less a margin
  // A present that waited is not paced a second time: the presents here
  // return at once, as a swap that waited returns at the refresh.
  EXPECT_LT(PresentsMs("vsync", Driver::kWaits, false, kPresents), kPacedMs / 2);
  EXPECT_LT(PresentsMs("immediate", Driver::kDoesNotWait, false, kPresents), kPacedMs / 2);
  // Where the present does not wait, the run's sleep paces.
  EXPECT_GE(PresentsMs("vsync", Driver::kDoesNotWait, false, kPresents), kPacedMs);
  EXPECT_GE(PresentsMs("vsync", Driver::kRefuses, false, kPresents), kPacedMs);
  // Presents the run was not told wait (a device that made no surface) are
  // paced by the sleep; immediate ones are not.
  EXPECT_GE(PresentsMs("vsync", std::nullopt, false, kPresents), kPacedMs);
  EXPECT_LT(PresentsMs("immediate", std::nullopt, false, kPresents), kPacedMs / 2);
  // A minimised window is not swapped, so nothing waits: the sleep paces it
  // whatever the mode.
  EXPECT_GE(PresentsMs("vsync", Driver::kWaits, true, kPresents), kPacedMs);
  EXPECT_GE(PresentsMs("immediate", Driver::kWaits, true, kPresents), kPacedMs);
}

}  // namespace
}  // namespace pelto::platform
