// The pixel levels of a texture made from an image: the top level scaled to
// power-of-two sides, and each further level box-filtered from the one above.
#ifndef PELTO_PLATFORM_D3DX9_TEXTURE_LEVELS_H_
#define PELTO_PLATFORM_D3DX9_TEXTURE_LEVELS_H_

#include <cstdint>
#include <vector>

#include "d3dx9/image.h"

namespace pelto::d3dx {

// A8R8G8B8 texels, rows top-down, no padding.
struct PixelLevel {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> texels;
};

// The smallest power of two >= value (value >= 1 and <= 2^31).
std::uint32_t RoundUpToPowerOfTwo(std::uint32_t value);

// Levels of a full chain for a width x height top level, down to 1 x 1.
std::uint32_t FullMipLevelCount(std::uint32_t width, std::uint32_t height);

// Scales the image up to width x height (each at least the image's side) with
// bilinear filtering on pixel centres: the image fills the level edge to
// edge, its corner pixels stay exact, and a side that keeps its size is
// copied exactly along that axis.
PixelLevel ScaleToSize(const image::Image& image, std::uint32_t width, std::uint32_t height);

// The next mip level: half the size (a side of 1 stays 1), each texel the
// rounded average of the 2 x 2 (or 2 x 1) texels it covers.
PixelLevel HalveLevel(const PixelLevel& level);

}  // namespace pelto::d3dx

#endif  // PELTO_PLATFORM_D3DX9_TEXTURE_LEVELS_H_
