// An 8-bit RGB picture read from or written to a PNG file (libpng's
// simplified interface: any PNG is converted to RGB on reading).
#ifndef PELTO_TESTS_WINE_RGB_IMAGE_H_
#define PELTO_TESTS_WINE_RGB_IMAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelto::frames {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
};

// The picture, or nothing with the reason in *error.
std::optional<RgbImage> ReadPng(const std::string& path, std::string* error);

// False with the reason in *error when the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image, std::string* error);

}  // namespace pelto::frames

#endif  // PELTO_TESTS_WINE_RGB_IMAGE_H_
