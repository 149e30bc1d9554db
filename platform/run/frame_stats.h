// Frame timing figures for PELTO_STATS, computed from present times.
#ifndef PELTO_PLATFORM_RUN_FRAME_STATS_H_
#define PELTO_PLATFORM_RUN_FRAME_STATS_H_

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

// The presents of a run in little space: their count, the first and the last
// time, and (when asked to keep them) the intervals between successive
// presents as 32-bit nanoseconds, clamped at about 4.3 s. A run that keeps no
// intervals holds a constant amount of memory however long it runs; one that
// does holds 4 bytes a frame.
class FrameTimes {
 public:
  explicit FrameTimes(bool keep_intervals) : keep_intervals_(keep_intervals) {}

  // Makes room for this many presents at once, so a run of known length
  // does not grow its buffer as it goes.
  void Reserve(long presents);
  void Add(std::int64_t present_ns);

  long count() const { return count_; }
  std::int64_t first_ns() const { return first_ns_; }
  std::int64_t last_ns() const { return last_ns_; }
  const std::vector<std::uint32_t>& intervals_ns() const { return intervals_ns_; }
  std::vector<std::uint32_t>& intervals_ns() { return intervals_ns_; }

 private:
  bool keep_intervals_;
  long count_ = 0;
  std::int64_t first_ns_ = 0;
  std::int64_t last_ns_ = 0;
  std::vector<std::uint32_t> intervals_ns_;
};

// Times are monotonic nanoseconds. With fewer than two presents the interval
// figures are 0; the median and p99 need the intervals kept. Takes the times
// by value so that a caller done with them can move them in: the intervals
// are sorted where they lie, with no second copy.
FrameStats ComputeFrameStats(std::int64_t start_ns, FrameTimes times);

// The same from a list of present times (all intervals kept).
FrameStats ComputeFrameStats(std::int64_t start_ns, const std::vector<std::int64_t>& present_ns);

// "pelto: frames=N first_frame_ms=X mean_ms=Y median_ms=Z p99_ms=W fps=F"
std::string FormatStatsLine(const FrameStats& stats);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_FRAME_STATS_H_
