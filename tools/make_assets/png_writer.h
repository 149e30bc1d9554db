// Encodes an RGBA picture as an 8-bit-per-channel PNG through libpng, with
// fixed compression settings and no time, gamma or colour-space chunks, so the
// same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/make_assets/image.h"

namespace pelto::assets {

// The encoded file, or nothing with a reason in *error when libpng fails.
std::optional<std::vector<std::uint8_t>> EncodePngRgba(const RgbaPicture& picture,
                                                       std::string* error);

}  // namespace pelto::assets
