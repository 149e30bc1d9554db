// Compares two pictures of the same size channel by channel.
#ifndef PELTO_TESTS_WINE_FRAME_COMPARE_H_
#define PELTO_TESTS_WINE_FRAME_COMPARE_H_

#include <optional>

#include "tests/support/png_image.h"

namespace pelto::frames {

using test::RgbImage;

struct FrameDifference {
  double within_tolerance = 0;  // fraction of pixels whose every channel is within tolerance
  double exact = 0;             // fraction of pixels equal in every channel
  int largest = 0;              // the largest difference of one channel, 0..255
};

// Nothing when the sizes differ or the pictures are empty.
std::optional<FrameDifference> CompareFrames(const RgbImage& a, const RgbImage& b, int tolerance);

}  // namespace pelto::frames

#endif  // PELTO_TESTS_WINE_FRAME_COMPARE_H_
