// Decoded images: 32-bit pixels, independent of any device.
#ifndef PELTO_PLATFORM_D3DX9_IMAGE_H_
#define PELTO_PLATFORM_D3DX9_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pelto::image {

// Bounds that every decoder checks from the header before it allocates pixel
// memory: at most 16384 pixels a side and 2^24 pixels in all, so a decoded
// image never takes more than 64 MiB.
inline constexpr std::uint32_t kMaxSide = 16384;
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 24;

// The bounds a decode enforces; the defaults above unless a caller (a fuzz
// target that wants many small inputs per second) asks for tighter ones.
struct ImageLimits {
  std::uint32_t max_side = kMaxSide;
  std::uint64_t max_pixels = kMaxPixels;
};

// True when an image of this size may be decoded.
constexpr bool WithinImageLimits(std::uint64_t width, std::uint64_t height,
                                 const ImageLimits& limits = {}) {
  return width >= 1 && height >= 1 && width <= limits.max_side && height <= limits.max_side &&
         width * height <= limits.max_pixels;
}

enum class DecodeStatus {
  kOk,
  kUnknownFormat,  // neither a BMP nor a PNG
  kInvalidData,    // malformed, truncated or unsupported variant
  kTooLarge,       // well-formed, but beyond the size bounds above
  kOutOfMemory,
};

// Pixels are A8R8G8B8 values (alpha in the top byte), rows top-down, no
// padding. Images without alpha hold 0xFF in every alpha byte.
struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool has_alpha = false;
  std::vector<std::uint32_t> pixels;
};

enum class ImageType { kUnknown, kBmp, kPng };

// The type from the first bytes of the data ("BM" or the PNG signature).
ImageType IdentifyImage(std::span<const std::uint8_t> data);

// Each decoder leaves *out untouched unless it returns kOk.
DecodeStatus DecodeBmp(std::span<const std::uint8_t> data, Image* out,
                       const ImageLimits& limits = {});
DecodeStatus DecodePng(std::span<const std::uint8_t> data, Image* out,
                       const ImageLimits& limits = {});
DecodeStatus DecodeImage(std::span<const std::uint8_t> data, Image* out,
                         const ImageLimits& limits = {});

}  // namespace pelto::image

#endif  // PELTO_PLATFORM_D3DX9_IMAGE_H_
