#include "d3dx9/bmp_rle.h"

#include <algorithm>

namespace pelto::image {

namespace {

// Escape codes that follow a zero count byte.
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

}  // namespace

DecodeStatus DecodeBmpRle(const BmpHeader& header, std::span<const std::uint8_t> data,
                          std::span<std::uint8_t> indices) {
  const bool four_bit = header.compression == BmpCompression::kRle4;
  const std::uint32_t width = header.width;
  const std::uint32_t height = header.height;
  std::size_t pos = header.pixel_offset;
  std::uint32_t x = 0;
  std::uint32_t y = 0;  // counted from the bottom row, as stored
  auto row = [&](std::uint32_t from_bottom) {
    return indices.subspan(std::size_t{height - 1 - from_bottom} * width, width);
  };

  while (data.size() - pos >= 2) {
    const std::uint8_t count = data[pos];
    const std::uint8_t value = data[pos + 1];
    pos += 2;
    if (count > 0) {
      // A run: one index (RLE8) or two alternating indices (RLE4).
      if (y >= height || count > width - x) {
        return DecodeStatus::kInvalidData;
      }
      auto out = row(y);
      for (std::uint32_t i = 0; i < count; ++i) {
        out[x + i] = four_bit ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value;
      }
      x += count;
      continue;
    }
    switch (value) {
      case kEndOfLine:
        x = 0;
        ++y;
        break;
      case kEndOfBitmap:
        return DecodeStatus::kOk;
      case kDelta: {
        if (data.size() - pos < 2) {
          return DecodeStatus::kInvalidData;
        }
        const std::uint32_t dx = data[pos];
        const std::uint32_t dy = data[pos + 1];
        pos += 2;
        if (dx > width - x || y + dy >= height) {
          return DecodeStatus::kInvalidData;
        }
        x += dx;
        y += dy;
        break;
      }
      default: {
        // A literal of `value` indices, padded to a 16-bit boundary.
        const std::uint32_t n = value;
        const std::size_t bytes = four_bit ? (n + 1) / 2 : n;
        const std::size_t padded = (bytes + 1) & ~std::size_t{1};
        if (y >= height || n > width - x || data.size() - pos < bytes) {
          return DecodeStatus::kInvalidData;
        }
        auto out = row(y);
        for (std::uint32_t i = 0; i < n; ++i) {
          const std::uint8_t byte = data[pos + (four_bit ? i / 2 : i)];
          out[x + i] = four_bit ? ((i & 1) ? (byte & 0x0F) : (byte >> 4)) : byte;
        }
        x += n;
        pos += std::min(padded, data.size() - pos);
        break;
      }
    }
  }
  // Out of data without an end-of-bitmap mark: complete only if every row was ended.
  return y >= height ? DecodeStatus::kOk : DecodeStatus::kInvalidData;
}

}  // namespace pelto::image
