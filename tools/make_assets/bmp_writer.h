// Encodes a picture as an uncompressed 24-bit Windows bitmap
// (BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up rows padded to 4 bytes).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/make_assets/image.h"

namespace pelto::assets {

std::vector<std::uint8_t> EncodeBmp24(const RgbPicture& picture);

}  // namespace pelto::assets
