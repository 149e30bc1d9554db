// Paces presents to a display refresh with sleeps to absolute deadlines on
// the monotonic clock, for presents that do not wait for the display
// themselves (Xvfb, llvmpipe, copied frames, a minimised window): the run
// uses it only there (run/present_pacing.h), never after a present that
// waited. Never spins.
#ifndef PELTO_PLATFORM_RUN_FRAME_PACER_H_
#define PELTO_PLATFORM_RUN_FRAME_PACER_H_

#include <cstdint>

namespace pelto::platform {

std::int64_t MonotonicNowNs();

// Sleeps until the absolute monotonic time; returns early only on a signal.
void SleepUntilNs(std::int64_t deadline_ns);

class FramePacer {
 public:
  explicit FramePacer(int refresh_hz);

  // Given the time a present returned, the time to sleep until (or `now`
  // when no sleep is due). Call Presented once per present, in order.
  std::int64_t Presented(std::int64_t now_ns);

  std::int64_t period_ns() const { return period_ns_; }

 private:
  std::int64_t period_ns_;
  std::int64_t deadline_ns_ = 0;  // when the next present is due; 0 before the first
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_FRAME_PACER_H_
