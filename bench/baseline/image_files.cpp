/*
 * Converts picture files to tightly packed BGRA, top row first, and writes RGB rows out as PNG.
 * The BMP reader parses the bytes itself and checks them before it touches *out; the PNG functions
 * leave parsing and conversion to libpng. Failures are reported through *error and a false result.
 */
#include "bench/baseline/image_files.h"

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pelto::baseline {
namespace {

// Builds a little-endian number from its highest byte down: 40 01 00 00 in hex gives 0x140, or
// 320. The range is not checked here, so the caller makes sure that at + bytes lies within b.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

}  // namespace

bool ReadBmpFile(const std::string& path, BgraImage* out, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = "cannot open " + path;
    return false;
  }
  const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(file),
                                    std::istreambuf_iterator<char>()};
  // The two headers take 14 + 40 = 54 bytes, so this size check covers the header reads below, the
  // last of which ends at byte 34.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
    *error = path + " is not a BMP file";
    return false;
  }
  const std::uint32_t offset = Le(b, 10, 4);
  const auto width = static_cast<std::int32_t>(Le(b, 18, 4));
  const auto height = static_cast<std::int32_t>(Le(b, 22, 4));
  const std::uint32_t bits = Le(b, 28, 2);
  const std::uint32_t compression = Le(b, 30, 4);
  const int rows = std::abs(height);
  // The limit of 16384 a side keeps the texel array within 16384 * 16384 * 4 bytes, which is 1
  // GiB.
  if (width <= 0 || rows == 0 || width > 16384 || rows > 16384 || (bits != 24 && bits != 32) ||
      compression != 0) {
    *error = path + ": only uncompressed 24- and 32-bit BMP files are read here";
    return false;
  }
  const std::size_t bytes_per_pixel = bits / 8;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, and (15 + 3) & ~3
  // gives 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * bytes_per_pixel + 3) & ~3u;
  if (offset + stride * static_cast<std::size_t>(rows) > b.size()) {
    *error = path + " is truncated";
    return false;
  }
  out->width = width;
  out->height = rows;
  out->texels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 4, 0);
  for (int y = 0; y < rows; ++y) {
    // Rows are stored from the bottom up unless the height is negative.
    const int source_row = height > 0 ? rows - 1 - y : y;
    const std::uint8_t* src = &b[offset + stride * static_cast<std::size_t>(source_row)];
    std::uint8_t* dst =
        &out->texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4];
    for (int x = 0; x < width; ++x, src += bytes_per_pixel, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      // The fourth byte of a 32-bit pixel is ignored, so each texel comes out opaque.
      dst[3] = 0xFF;
    }
  }
  return true;
}

bool ReadPngFile(const std::string& path, BgraImage* out, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *error = path + ": " + image.message;
    return false;
  }
  // The format must be set before PNG_IMAGE_SIZE, which depends on it, and before the finishing
  // call, which converts to it.
  image.format = PNG_FORMAT_BGRA;
  // From here on *out is changed even if decoding fails.
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->texels.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out->texels.data(), 0, nullptr)) {
    *error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool WriteRgbPng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width,
                 int height, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The stride of 0 means packed rows, so rgb must hold width * height * 3 bytes.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    *error = path + ": " + image.message;
    return false;
  }
  return true;
}

}  // namespace pelto::baseline
