// Frame timing figures for PELTO_STATS, computed from present times.
#ifndef PELTO_PLATFORM_RUNTIME_FRAME_STATS_H_
#define PELTO_PLATFORM_RUNTIME_FRAME_STATS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace pelto::platform {

struct FrameStats {
  long frames = 0;            // presents
  double first_frame_ms = 0;  // process start to the first present
  double mean_ms = 0;         // of the intervals between successive presents
  double median_ms = 0;
  double p99_ms = 0;  // nearest rank
  double fps = 0;     // 1000 / mean_ms; 0 without intervals
};

// Times are monotonic nanoseconds. With fewer than two presents the interval
// figures are 0.
FrameStats ComputeFrameStats(std::int64_t start_ns, const std::vector<std::int64_t>& present_ns);

// "pelto: frames=N first_frame_ms=X mean_ms=Y median_ms=Z p99_ms=W fps=F"
std::string FormatStatsLine(const FrameStats& stats);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUNTIME_FRAME_STATS_H_
