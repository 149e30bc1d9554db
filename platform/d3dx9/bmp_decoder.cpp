// BMP decoding: palette (1, 4, 8 bits, plain or RLE), 16-bit (5-5-5 or bit
// fields), 24-bit and 32-bit (plain or bit fields), bottom-up or top-down.
#include <new>

#include "d3dx9/bmp_header.h"
#include "d3dx9/bmp_rle.h"
#include "d3dx9/image.h"

namespace pelto::image {

namespace {

// Scales an n-bit channel value to 8 bits, rounding (so all ones is 255).
std::uint32_t ExpandTo8Bits(std::uint32_t value, unsigned bits) {
  const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
  return static_cast<std::uint32_t>((std::uint64_t{value} * 255 + max / 2) / max);
}

// A channel whose mask is zero reads as 0.
std::uint32_t ChannelValue(std::uint32_t pixel, const BmpChannel& channel) {
  if (channel.bits == 0) {
    return 0;
  }
  return ExpandTo8Bits((pixel & channel.mask) >> channel.shift, channel.bits);
}

std::uint32_t PaletteColor(const BmpHeader& header, std::uint32_t index) {
  // An index beyond the declared colours shows black.
  return index < header.palette.size() ? header.palette[index] : 0xFF000000u;
}

void DecodeRow(const BmpHeader& h, const std::uint8_t* src, std::uint32_t* dst, bool alpha) {
  const std::uint32_t width = h.width;
  switch (h.bits_per_pixel) {
    case 1:
    case 4:
    case 8: {
      const unsigned bpp = h.bits_per_pixel;
      const unsigned per_byte = 8 / bpp;
      const std::uint32_t index_mask = (1u << bpp) - 1;
      for (std::uint32_t x = 0; x < width; ++x) {
        const unsigned shift = 8 - bpp * (x % per_byte + 1);
        dst[x] = PaletteColor(h, (src[x / per_byte] >> shift) & index_mask);
      }
      break;
    }
    case 24:
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint8_t* p = src + 3 * std::size_t{x};
        dst[x] = 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
      }
      break;
    case 16:
    case 32: {
      const bool wide = h.bits_per_pixel == 32;
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint8_t* p = src + (wide ? 4 : 2) * std::size_t{x};
        std::uint32_t v = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
        if (wide) {
          v |= (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
        }
        const std::uint32_t a = alpha ? ChannelValue(v, h.channels[3]) : 0xFF;
        dst[x] = (a << 24) | (ChannelValue(v, h.channels[0]) << 16) |
                 (ChannelValue(v, h.channels[1]) << 8) | ChannelValue(v, h.channels[2]);
      }
      break;
    }
  }
}

std::uint32_t* OutputRow(Image& image, const BmpHeader& h, std::uint32_t stored_row) {
  const std::uint32_t y = h.top_down ? stored_row : h.height - 1 - stored_row;
  return image.pixels.data() + std::size_t{y} * image.width;
}

DecodeStatus DecodeInto(std::span<const std::uint8_t> data, const ImageLimits& limits, Image* out) {
  BmpHeader h;
  DecodeStatus status = ParseBmpHeader(data, limits, &h);
  if (status != DecodeStatus::kOk) {
    return status;
  }
  Image image;
  image.width = h.width;
  image.height = h.height;
  // Only bit fields with a declared alpha mask carry alpha.
  image.has_alpha = h.channels[3].bits != 0;
  image.pixels.resize(std::size_t{h.width} * h.height);

  if (h.compression == BmpCompression::kRle8 || h.compression == BmpCompression::kRle4) {
    std::vector<std::uint8_t> indices(image.pixels.size(), 0);
    status = DecodeBmpRle(h, data, indices);
    if (status != DecodeStatus::kOk) {
      return status;
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
      image.pixels[i] = PaletteColor(h, indices[i]);
    }
  } else {
    const std::size_t stride = (std::size_t{h.width} * h.bits_per_pixel + 31) / 32 * 4;
    for (std::uint32_t row = 0; row < h.height; ++row) {
      DecodeRow(h, data.data() + h.pixel_offset + row * stride, OutputRow(image, h, row),
                image.has_alpha);
    }
  }
  *out = std::move(image);
  return DecodeStatus::kOk;
}

}  // namespace

DecodeStatus DecodeBmp(std::span<const std::uint8_t> data, Image* out, const ImageLimits& limits) {
  try {
    return DecodeInto(data, limits, out);
  } catch (const std::bad_alloc&) {
    return DecodeStatus::kOutOfMemory;
  }
}

}  // namespace pelto::image
