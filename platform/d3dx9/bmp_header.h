// The headers of a BMP file, read and checked before any pixel is decoded.
#ifndef PELTO_PLATFORM_D3DX9_BMP_HEADER_H_
#define PELTO_PLATFORM_D3DX9_BMP_HEADER_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "d3dx9/image.h"

namespace pelto::image {

enum class BmpCompression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

// Where one colour channel sits in a 16- or 32-bit pixel.
struct BmpChannel {
  std::uint32_t mask = 0;
  unsigned shift = 0;
  unsigned bits = 0;  // 0: the channel is absent
};

struct BmpHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool top_down = false;
  unsigned bits_per_pixel = 0;
  BmpCompression compression = BmpCompression::kRgb;
  // Red, green, blue, alpha; used for 16- and 32-bit pixels.
  BmpChannel channels[4];
  // Opaque A8R8G8B8 colours, as many as the file declares (1, 4 and 8 bits).
  std::vector<std::uint32_t> palette;
  // Offset of the pixel data from the start of the file.
  std::size_t pixel_offset = 0;
};

// Reads and validates the file header, the info header (core, 40-byte and
// the V2..V5 extensions), the channel masks and the palette. Sizes are checked
// against WithinImageLimits and uncompressed pixel data against the file's
// length, so a kOk header can be decoded without further size checks (RLE
// streams are checked as they are read).
DecodeStatus ParseBmpHeader(std::span<const std::uint8_t> data, const ImageLimits& limits,
                            BmpHeader* header);

}  // namespace pelto::image

#endif  // PELTO_PLATFORM_D3DX9_BMP_HEADER_H_
