// Byte-level builders of BMP and PNG files, so a test can write exactly the
// header fields, palette and pixel data it wants, consistent or not.
#ifndef PELTO_TESTS_HOSTILE_IMAGE_BYTES_H_
#define PELTO_TESTS_HOSTILE_IMAGE_BYTES_H_

#include <cstdint>
#include <string>
#include <vector>

namespace pelto::test {

using Bytes = std::vector<std::uint8_t>;

// A file header, a 40-byte info header, `palette_entries` palette entries
// and `pixels` as given. The pixel offset points just past the palette.
struct BmpFields {
  std::int32_t width = 16;
  std::int32_t height = 16;
  std::uint16_t bits_per_pixel = 24;
  std::uint32_t compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4
  std::uint32_t colors_used = 0;
  std::uint32_t palette_entries = 0;
  Bytes pixels;
};
Bytes BuildBmp(const BmpFields& fields);

// A PNG of one IHDR, one IDAT holding `scanlines` deflated (each row its
// filter byte then its pixels) and IEND, every chunk with its right CRC.
Bytes BuildPng(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth,
               std::uint8_t colour_type, const Bytes& scanlines);

Bytes ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const Bytes& bytes);

}  // namespace pelto::test

#endif  // PELTO_TESTS_HOSTILE_IMAGE_BYTES_H_
