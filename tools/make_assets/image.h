// Plain in-memory pictures: rows top to bottom, pixels left to right.
#pragma once

#include <cstdint>
#include <vector>

namespace pelto::assets {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  bool operator==(const Rgba&) const = default;
};

// Pixels are stored row by row without padding, so the vector holds width * height entries.
template <typename Pixel>
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Picture() = default;
  // The default fill is black for Rgb and fully transparent black for Rgba.
  Picture(int w, int h, Pixel fill = {})
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

  // Coordinates are not range-checked; in a 32-wide picture, (3, 2) is element 67.
  Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

using RgbPicture = Picture<Rgb>;
using RgbaPicture = Picture<Rgba>;

}  // namespace pelto::assets
