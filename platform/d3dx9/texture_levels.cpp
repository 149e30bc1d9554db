#include "d3dx9/texture_levels.h"

#include <algorithm>
#include <bit>

namespace pelto::d3dx {

namespace {

// Bilinear weights are 16-bit fixed point.
constexpr std::uint32_t kOne = 1u << 16;

// For one destination coordinate: the two source samples and the weight of
// the second, in kOne units.
struct Tap {
  std::uint32_t first;
  std::uint32_t second;
  std::uint32_t weight;
};

std::vector<Tap> MakeTaps(std::uint32_t source, std::uint32_t destination) {
  std::vector<Tap> taps(destination);
  for (std::uint32_t d = 0; d < destination; ++d) {
    // Centre of destination texel d, in source texel coordinates.
    const double s = (d + 0.5) * source / destination - 0.5;
    const double clamped = std::clamp(s, 0.0, static_cast<double>(source - 1));
    const auto first = static_cast<std::uint32_t>(clamped);
    const double fraction = clamped - first;
    taps[d] = Tap{first, std::min(first + 1, source - 1),
                  static_cast<std::uint32_t>(fraction * kOne + 0.5)};
  }
  return taps;
}

std::uint32_t Channel(std::uint32_t pixel, unsigned shift) { return (pixel >> shift) & 0xFF; }

}  // namespace

std::uint32_t RoundUpToPowerOfTwo(std::uint32_t value) { return std::bit_ceil(value); }

std::uint32_t FullMipLevelCount(std::uint32_t width, std::uint32_t height) {
  return static_cast<std::uint32_t>(std::bit_width(std::max(width, height)));
}

PixelLevel ScaleToSize(const image::Image& image, std::uint32_t width, std::uint32_t height) {
  PixelLevel level{width, height, {}};
  if (width == image.width && height == image.height) {
    level.texels = image.pixels;
    return level;
  }
  level.texels.resize(std::size_t{width} * height);
  const std::vector<Tap> xs = MakeTaps(image.width, width);
  const std::vector<Tap> ys = MakeTaps(image.height, height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint32_t* top = image.pixels.data() + std::size_t{ys[y].first} * image.width;
    const std::uint32_t* bottom = image.pixels.data() + std::size_t{ys[y].second} * image.width;
    const std::uint64_t wy = ys[y].weight;
    std::uint32_t* out = level.texels.data() + std::size_t{y} * width;
    for (std::uint32_t x = 0; x < width; ++x) {
      const Tap& t = xs[x];
      std::uint32_t texel = 0;
      for (unsigned shift = 0; shift < 32; shift += 8) {
        const std::uint64_t upper =
            std::uint64_t{Channel(top[t.first], shift)} * (kOne - t.weight) +
            std::uint64_t{Channel(top[t.second], shift)} * t.weight;
        const std::uint64_t lower =
            std::uint64_t{Channel(bottom[t.first], shift)} * (kOne - t.weight) +
            std::uint64_t{Channel(bottom[t.second], shift)} * t.weight;
        const std::uint64_t mixed = upper * (kOne - wy) + lower * wy;
        texel |= static_cast<std::uint32_t>((mixed + (std::uint64_t{1} << 31)) >> 32) << shift;
      }
      out[x] = texel;
    }
  }
  return level;
}

PixelLevel HalveLevel(const PixelLevel& level) {
  const std::uint32_t width = std::max(1u, level.width / 2);
  const std::uint32_t height = std::max(1u, level.height / 2);
  // Source texels per destination texel along each axis: 2, or 1 for a side of 1.
  const std::uint32_t step_x = level.width / width;
  const std::uint32_t step_y = level.height / height;
  const std::uint32_t count = step_x * step_y;
  PixelLevel next{width, height, std::vector<std::uint32_t>(std::size_t{width} * height)};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint32_t texel = 0;
      for (unsigned shift = 0; shift < 32; shift += 8) {
        std::uint32_t sum = 0;
        for (std::uint32_t dy = 0; dy < step_y; ++dy) {
          for (std::uint32_t dx = 0; dx < step_x; ++dx) {
            const std::size_t at = std::size_t{y * step_y + dy} * level.width + x * step_x + dx;
            sum += Channel(level.texels[at], shift);
          }
        }
        texel |= ((sum + count / 2) / count) << shift;
      }
      next.texels[std::size_t{y} * width + x] = texel;
    }
  }
  return next;
}

}  // namespace pelto::d3dx
