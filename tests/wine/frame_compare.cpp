/*
 * Counts pixels over two equally sized RGB buffers in one pass and turns the counts into
 * fractions.
 */
#include "tests/wine/frame_compare.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace pelto::frames {

std::optional<FrameDifference> CompareFrames(const RgbImage& a, const RgbImage& b, int tolerance) {
  if (a.width != b.width || a.height != b.height || a.width <= 0 || a.height <= 0) {
    return std::nullopt;
  }
  const std::size_t pixels = static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
  std::size_t within = 0;
  std::size_t exact = 0;
  int largest = 0;
  for (std::size_t p = 0; p < pixels; ++p) {
    // A pixel is judged by its worst channel: differences of 0, 9 and 2 make it 9, outside a
    // tolerance of 8.
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      // The bytes promote to int before subtracting, so a negative difference does not wrap.
      worst = std::max(worst, std::abs(a.rgb[3 * p + c] - b.rgb[3 * p + c]));
    }
    largest = std::max(largest, worst);
    if (worst <= tolerance) ++within;
    if (worst == 0) ++exact;
  }
  return FrameDifference{static_cast<double>(within) / static_cast<double>(pixels),
                         static_cast<double>(exact) / static_cast<double>(pixels), largest};
}

}  // namespace pelto::frames
