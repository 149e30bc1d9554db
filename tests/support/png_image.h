// 8-bit RGB pictures read from and written to PNG files, for tests and
// benchmarks that look at what the viewer drew (libpng's simplified
// interface).
#ifndef PELTO_TESTS_SUPPORT_PNG_IMAGE_H_
#define PELTO_TESTS_SUPPORT_PNG_IMAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelto::test {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel

  struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
  };
  Pixel At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  bool operator==(const RgbImage&) const = default;
};

// Any PNG, converted to 8-bit RGB; or nothing with the reason in *error
// (when given).
std::optional<RgbImage> ReadPng(const std::string& path, std::string* error = nullptr);

// A PNG that must be stored as 8-bit RGB, as the viewer writes its
// screenshots: a file with alpha, grey, a palette or 16 bits is refused.
std::optional<RgbImage> ReadScreenshotPng(const std::string& path, std::string* error = nullptr);

// False with the reason in *error (when given) when the file cannot be
// written.
bool WritePng(const std::string& path, const RgbImage& image, std::string* error = nullptr);

// A PNG held in memory, decoded to 8-bit RGBA (4 bytes a pixel).
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};
std::optional<RgbaImage> DecodePngRgba(const std::vector<std::uint8_t>& bytes);

}  // namespace pelto::test

#endif  // PELTO_TESTS_SUPPORT_PNG_IMAGE_H_
