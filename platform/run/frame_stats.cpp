/*
 * Reduces a run's present times to a few figures and one line of text. FrameTimes takes the times
 * one by one, in order, since each interval is measured from the time before. ComputeFrameStats
 * gets the mean from the first and last times alone, and the median and p99 from the kept
 * intervals.
 */
#include "run/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace pelto::platform {

void FrameTimes::Reserve(long presents) {
  // N presents have N - 1 intervals; the test also keeps a zero or negative count from wrapping to
  // a huge size.
  if (keep_intervals_ && presents > 1)
    intervals_ns_.reserve(static_cast<std::size_t>(presents - 1));
}

void FrameTimes::Add(std::int64_t present_ns) {
  if (count_ == 0) {
    first_ns_ = present_ns;
  } else if (keep_intervals_) {
    // A step backwards counts as 0 instead of wrapping; a 5 s stall is stored as 4294967295 ns,
    // though the mean still sees all of it.
    const std::int64_t interval = std::clamp<std::int64_t>(present_ns - last_ns_, 0, UINT32_MAX);
    intervals_ns_.push_back(static_cast<std::uint32_t>(interval));
  }
  last_ns_ = present_ns;
  ++count_;
}

FrameStats ComputeFrameStats(std::int64_t start_ns, FrameTimes times) {
  FrameStats stats;
  stats.frames = times.count();
  if (times.count() == 0) return stats;
  stats.first_frame_ms = static_cast<double>(times.first_ns() - start_ns) / 1e6;
  if (times.count() < 2) return stats;

  // Presents at 0, 10 and 30 ms give 30 / 2 = 15 ms, so about 66.7 fps.
  stats.mean_ms = static_cast<double>(times.last_ns() - times.first_ns()) / 1e6 /
                  static_cast<double>(times.count() - 1);
  stats.fps = stats.mean_ms > 0 ? 1000.0 / stats.mean_ms : 0;

  std::vector<std::uint32_t>& sorted = times.intervals_ns();
  if (sorted.empty()) return stats;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  const auto ms = [&](std::size_t i) { return static_cast<double>(sorted[i]) / 1e6; };
  stats.median_ms = n % 2 == 1 ? ms(n / 2) : (ms(n / 2 - 1) + ms(n / 2)) / 2;
  // Nearest rank: the smallest value with at least 99% of the values at or below it.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  // Ranks count from 1, indexes from 0: 150 intervals give rank 149, index 148; with 10, the
  // largest is taken.
  stats.p99_ms = ms(std::max<std::size_t>(rank, 1) - 1);
  return stats;
}

FrameStats ComputeFrameStats(std::int64_t start_ns, const std::vector<std::int64_t>& present_ns) {
  FrameTimes times(true);
  for (std::int64_t t : present_ns) times.Add(t);
  return ComputeFrameStats(start_ns, std::move(times));
}

std::string FormatStatsLine(const FrameStats& s) {
  char line[256];
  std::snprintf(line, sizeof line,
                "pelto: frames=%ld first_frame_ms=%.3f mean_ms=%.3f median_ms=%.3f p99_ms=%.3f "
                "fps=%.1f",
                s.frames, s.first_frame_ms, s.mean_ms, s.median_ms, s.p99_ms, s.fps);
  return line;
}

}  // namespace pelto::platform
