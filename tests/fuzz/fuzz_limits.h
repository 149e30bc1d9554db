// The size bounds the fuzz targets decode with.
#ifndef PELTO_TESTS_FUZZ_FUZZ_LIMITS_H_
#define PELTO_TESTS_FUZZ_FUZZ_LIMITS_H_

#include "platform/d3dx9/image.h"

namespace pelto::fuzz {

// The real side bound, but at most 2^16 pixels: an image near the real
// 2^24-pixel bound takes seconds under the sanitizers (an RLE stream of a
// few bytes can declare one) and reaches no code a smaller one does not, so
// the fuzzer spends its time on more inputs instead. Sides up to 16384 still
// pass (16384 x 4), so long thin images are fuzzed. The unit tests pin the
// real bounds.
inline constexpr image::ImageLimits kFuzzLimits{image::kMaxSide, std::uint64_t{1} << 16};

}  // namespace pelto::fuzz

#endif  // PELTO_TESTS_FUZZ_FUZZ_LIMITS_H_
