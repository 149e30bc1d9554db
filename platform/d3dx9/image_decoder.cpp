#include "d3dx9/image.h"

#include <algorithm>
#include <array>

namespace pelto::image {

namespace {
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
}  // namespace

ImageType IdentifyImage(std::span<const std::uint8_t> data) {
  if (data.size() >= kPngSignature.size() &&
      std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin())) {
    return ImageType::kPng;
  }
  if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
    return ImageType::kBmp;
  }
  return ImageType::kUnknown;
}

DecodeStatus DecodeImage(std::span<const std::uint8_t> data, Image* out,
                         const ImageLimits& limits) {
  switch (IdentifyImage(data)) {
    case ImageType::kBmp:
      return DecodeBmp(data, out, limits);
    case ImageType::kPng:
      return DecodePng(data, out, limits);
    case ImageType::kUnknown:
      break;
  }
  return DecodeStatus::kUnknownFormat;
}

}  // namespace pelto::image
