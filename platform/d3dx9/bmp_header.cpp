#include "d3dx9/bmp_header.h"

#include <bit>

namespace pelto::image {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

std::uint16_t ReadU16(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}

std::uint32_t ReadU32(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | (static_cast<std::uint32_t>(d[at + 1]) << 8) |
         (static_cast<std::uint32_t>(d[at + 2]) << 16) |
         (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

bool IsKnownInfoHeaderSize(std::uint32_t size) {
  // BITMAPINFOHEADER and its V2 (RGB masks), V3 (alpha mask), V4 and V5 forms.
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// A mask must be one contiguous run of bits, and fit in the pixel.
bool MakeChannel(std::uint32_t mask, unsigned bits_per_pixel, BmpChannel* channel) {
  *channel = BmpChannel{};
  if (mask == 0) {
    return true;
  }
  if (bits_per_pixel == 16 && (mask >> 16) != 0) {
    return false;
  }
  const unsigned shift = static_cast<unsigned>(std::countr_zero(mask));
  const std::uint32_t run = mask >> shift;
  if ((run & (run + 1)) != 0) {
    return false;
  }
  *channel = BmpChannel{mask, shift, static_cast<unsigned>(std::popcount(run))};
  return true;
}

bool ValidDepthAndCompression(unsigned bpp, std::uint32_t compression, bool top_down) {
  switch (static_cast<BmpCompression>(compression)) {
    case BmpCompression::kRgb:
      return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    case BmpCompression::kRle8:
      return bpp == 8 && !top_down;  // compressed bitmaps are always bottom-up
    case BmpCompression::kRle4:
      return bpp == 4 && !top_down;
    case BmpCompression::kBitFields:
    case BmpCompression::kAlphaBitFields:
      return bpp == 16 || bpp == 32;
  }
  return false;
}

}  // namespace

DecodeStatus ParseBmpHeader(std::span<const std::uint8_t> data, const ImageLimits& limits,
                            BmpHeader* header) {
  if (data.size() < kFileHeaderSize + kCoreHeaderSize || data[0] != 'B' || data[1] != 'M') {
    return DecodeStatus::kInvalidData;
  }
  const std::uint32_t off_bits = ReadU32(data, 10);
  const std::uint32_t info_size = ReadU32(data, 14);
  const bool core = info_size == kCoreHeaderSize;
  if (!core && !IsKnownInfoHeaderSize(info_size)) {
    return DecodeStatus::kInvalidData;
  }
  if (data.size() - kFileHeaderSize < info_size) {
    return DecodeStatus::kInvalidData;
  }

  std::int64_t width = 0;
  std::int64_t height = 0;
  unsigned planes = 0;
  unsigned bpp = 0;
  std::uint32_t compression = 0;
  std::uint32_t colors_used = 0;
  if (core) {
    width = ReadU16(data, 18);
    height = ReadU16(data, 20);
    planes = ReadU16(data, 22);
    bpp = ReadU16(data, 24);
  } else {
    width = static_cast<std::int32_t>(ReadU32(data, 18));
    height = static_cast<std::int32_t>(ReadU32(data, 22));
    planes = ReadU16(data, 26);
    bpp = ReadU16(data, 28);
    compression = ReadU32(data, 30);
    colors_used = ReadU32(data, 46);
  }
  const bool top_down = height < 0;
  const std::int64_t rows = top_down ? -height : height;
  if (planes != 1 || width <= 0 || rows == 0 ||
      !ValidDepthAndCompression(bpp, compression, top_down) ||
      (core && bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)) {
    return DecodeStatus::kInvalidData;
  }
  if (!WithinImageLimits(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows),
                         limits)) {
    return DecodeStatus::kTooLarge;
  }

  BmpHeader h;
  h.width = static_cast<std::uint32_t>(width);
  h.height = static_cast<std::uint32_t>(rows);
  h.top_down = top_down;
  h.bits_per_pixel = bpp;
  h.compression = static_cast<BmpCompression>(compression);

  // Channel masks: fixed for plain 16/32-bit pixels (the fourth byte of a
  // plain 32-bit pixel is reserved, not alpha); declared by the file for
  // bit fields, inside a V2+ header or right after a 40-byte one.
  std::size_t cursor = kFileHeaderSize + info_size;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  if (h.compression == BmpCompression::kBitFields ||
      h.compression == BmpCompression::kAlphaBitFields) {
    const std::size_t mask_count = h.compression == BmpCompression::kAlphaBitFields ? 4 : 3;
    std::size_t mask_at = kFileHeaderSize + kInfoHeaderSize;
    if (info_size == kInfoHeaderSize) {
      if (data.size() - cursor < mask_count * 4) {
        return DecodeStatus::kInvalidData;
      }
      cursor += mask_count * 4;
    } else if (h.compression == BmpCompression::kAlphaBitFields && info_size < 56) {
      return DecodeStatus::kInvalidData;
    }
    const std::size_t in_header =
        info_size == kInfoHeaderSize ? mask_count : (info_size >= 56 ? 4 : 3);
    for (std::size_t i = 0; i < in_header; ++i) {
      masks[i] = ReadU32(data, mask_at + 4 * i);
    }
  } else if (bpp == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (bpp == 32) {
    masks[0] = 0x00FF0000;
    masks[1] = 0x0000FF00;
    masks[2] = 0x000000FF;
  }
  for (int i = 0; i < 4; ++i) {
    if (!MakeChannel(masks[i], bpp, &h.channels[i])) {
      return DecodeStatus::kInvalidData;
    }
  }

  if (bpp <= 8) {
    const std::uint32_t max_colors = 1u << bpp;
    if (colors_used > max_colors) {
      return DecodeStatus::kInvalidData;
    }
    const std::uint32_t count = colors_used != 0 ? colors_used : max_colors;
    const std::size_t entry_size = core ? 3 : 4;
    if ((data.size() - cursor) / entry_size < count) {
      return DecodeStatus::kInvalidData;
    }
    h.palette.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = cursor + i * entry_size;
      h.palette[i] = 0xFF000000u | (std::uint32_t{data[at + 2]} << 16) |
                     (std::uint32_t{data[at + 1]} << 8) | data[at];
    }
    cursor += count * entry_size;
  }

  // The pixel data follows the headers and the palette.
  if (off_bits < cursor || off_bits >= data.size()) {
    return DecodeStatus::kInvalidData;
  }
  h.pixel_offset = off_bits;

  if (h.compression != BmpCompression::kRle8 && h.compression != BmpCompression::kRle4) {
    // Every row but the last needs its padding to 4 bytes; the last only its pixels.
    const std::uint64_t row_bits = std::uint64_t{h.width} * bpp;
    const std::uint64_t stride = (row_bits + 31) / 32 * 4;
    const std::uint64_t needed = stride * (h.height - 1) + (row_bits + 7) / 8;
    if (needed > data.size() - h.pixel_offset) {
      return DecodeStatus::kInvalidData;
    }
  }
  *header = std::move(h);
  return DecodeStatus::kOk;
}

}  // namespace pelto::image
