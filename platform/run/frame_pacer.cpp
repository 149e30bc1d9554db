#include "run/frame_pacer.h"

#include <cerrno>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pelto::platform {

std::int64_t MonotonicNowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void SleepUntilNs(std::int64_t deadline_ns) {
#ifdef __EMSCRIPTEN__
  // In the browser a sleep must hand the time back to the page (Asyncify).
  const std::int64_t left_ns = deadline_ns - MonotonicNowNs();
  if (left_ns > 0) emscripten_sleep(static_cast<unsigned>(left_ns / 1000000));
  return;
#endif
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(deadline_ns / 1000000000);
  ts.tv_nsec = static_cast<long>(deadline_ns % 1000000000);
  // EINTR: a signal (SIGINT/SIGTERM asks the loop to end) cuts the sleep short.
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

FramePacer::FramePacer(int refresh_hz)
    : period_ns_(1000000000 / (refresh_hz > 0 ? refresh_hz : 60)) {}

std::int64_t FramePacer::Presented(std::int64_t now_ns) {
  if (deadline_ns_ != 0 && now_ns < deadline_ns_) {
    // Early: sleep the rest of the period, keeping the deadlines on a fixed
    // grid so that the average rate is exact however long frames take.
    const std::int64_t wake = deadline_ns_;
    deadline_ns_ += period_ns_;
    return wake;
  }
  // The first present, or a late one: the grid restarts here, so a stall is
  // not followed by a burst of frames catching up.
  deadline_ns_ = now_ns + period_ns_;
  return now_ns;
}

}  // namespace pelto::platform
