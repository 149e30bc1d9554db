// Builds BMP files byte by byte for tests, including malformed ones.
#ifndef PELTO_TESTS_PLATFORM_D3DX9_BMP_WRITER_H_
#define PELTO_TESTS_PLATFORM_D3DX9_BMP_WRITER_H_

#include <cstdint>
#include <vector>

namespace pelto::test {

struct BmpFile {
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative: rows stored top-down
  std::uint16_t bits_per_pixel = 24;
  std::uint32_t compression = 0;
  std::uint32_t header_size = 40;  // 12 (core), 40, or 52..124 (masks inside the header)
  std::uint16_t planes = 1;
  std::uint32_t colors_used = 0;
  // Channel masks: after a 40-byte header, or at offset 40 of a larger one.
  std::vector<std::uint32_t> masks;
  // 0x00RRGGBB colours, written as 4-byte entries (3-byte for a core header).
  std::vector<std::uint32_t> palette;
  // Stored exactly as given (rows already padded, or an RLE stream).
  std::vector<std::uint8_t> pixel_data;
};

std::vector<std::uint8_t> EncodeBmp(const BmpFile& file);

// Packs rows in storage order into padded BMP rows. Values are palette
// indices (1, 4, 8 bits), pixel words (16, 32 bits) or 0xRRGGBB (24 bits).
std::vector<std::uint8_t> PackBmpRows(const std::vector<std::vector<std::uint32_t>>& rows,
                                      unsigned bits_per_pixel);

}  // namespace pelto::test

#endif  // PELTO_TESTS_PLATFORM_D3DX9_BMP_WRITER_H_
