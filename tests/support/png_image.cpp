#include "tests/support/png_image.h"

#include <png.h>

namespace pelto::test {
namespace {

// Finishes a read begun on `png` into 8-bit pixels of `format`.
bool FinishRead(png_image& png, png_uint_32 format, std::vector<std::uint8_t>* pixels) {
  png.format = format;
  pixels->resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, pixels->data(), 0, nullptr)) return true;
  png_image_free(&png);
  return false;
}

// Reads `path` as 8-bit RGB; with `stored_as_rgb8`, only a file stored so.
std::optional<RgbImage> Read(const std::string& path, std::string* error, bool stored_as_rgb8) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  const auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = path + ": " + why;
    return std::nullopt;
  };
  if (!png_image_begin_read_from_file(&png, path.c_str())) return fail(png.message);
  // The simplified reader names the file's own format before converting it.
  if (stored_as_rgb8 && png.format != PNG_FORMAT_RGB) {
    png_image_free(&png);
    return fail("not stored as 8-bit RGB");
  }
  RgbImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  if (!FinishRead(png, PNG_FORMAT_RGB, &image.rgb)) return fail(png.message);
  return image;
}

}  // namespace

std::optional<RgbImage> ReadPng(const std::string& path, std::string* error) {
  return Read(path, error, false);
}

std::optional<RgbImage> ReadScreenshotPng(const std::string& path, std::string* error) {
  return Read(path, error, true);
}

bool WritePng(const std::string& path, const RgbImage& image, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr)) return true;
  if (error != nullptr) *error = path + ": " + png.message;
  return false;
}

std::optional<RgbaImage> DecodePngRgba(const std::vector<std::uint8_t>& bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
  RgbaImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  if (!FinishRead(png, PNG_FORMAT_RGBA, &image.rgba)) return std::nullopt;
  return image;
}

}  // namespace pelto::test
