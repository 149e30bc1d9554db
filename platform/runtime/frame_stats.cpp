#include "runtime/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace pelto::platform {

FrameStats ComputeFrameStats(std::int64_t start_ns, const std::vector<std::int64_t>& present_ns) {
  FrameStats stats;
  stats.frames = static_cast<long>(present_ns.size());
  if (present_ns.empty()) return stats;
  stats.first_frame_ms = static_cast<double>(present_ns.front() - start_ns) / 1e6;

  std::vector<double> intervals;
  intervals.reserve(present_ns.size());
  for (std::size_t i = 1; i < present_ns.size(); ++i) {
    intervals.push_back(static_cast<double>(present_ns[i] - present_ns[i - 1]) / 1e6);
  }
  if (intervals.empty()) return stats;

  stats.mean_ms = std::accumulate(intervals.begin(), intervals.end(), 0.0) /
                  static_cast<double>(intervals.size());
  std::sort(intervals.begin(), intervals.end());
  const std::size_t n = intervals.size();
  stats.median_ms = n % 2 == 1 ? intervals[n / 2] : (intervals[n / 2 - 1] + intervals[n / 2]) / 2;
  // Nearest rank: the smallest value with at least 99% of the values at or below it.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  stats.p99_ms = intervals[std::max<std::size_t>(rank, 1) - 1];
  stats.fps = stats.mean_ms > 0 ? 1000.0 / stats.mean_ms : 0;
  return stats;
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
