/*
 * Moves pictures between PNG files and tightly packed RGB buffers through libpng's png_image
 * calls, passing libpng's message on with the path when one fails.
 */
#include "tests/wine/rgb_image.h"

#include <png.h>

namespace pelto::frames {

std::optional<RgbImage> ReadPng(const std::string& path, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    *error = path + ": " + png.message;
    return std::nullopt;
  }
  // Set between the two read calls: it selects the conversion, and PNG_IMAGE_SIZE below depends on
  // it.
  png.format = PNG_FORMAT_RGB;
  RgbImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  // The new bytes are zero, and with no background given libpng composes transparent pixels onto
  // them, hence over black.
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
    *error = path + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

bool WritePng(const std::string& path, const RgbImage& image, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr)) {
    *error = path + ": " + png.message;
    return false;
  }
  return true;
}

}  // namespace pelto::frames
