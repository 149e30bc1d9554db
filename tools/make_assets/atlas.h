// The tile atlas: 512 x 64 pixels, tile t's 32 x 32 picture at column
// 36 t + 2, row 2, each inside a 36 x 36 cell whose 2-pixel border repeats the
// picture's edge pixels, so linear filtering at a tile's edge only ever blends
// that tile's own colours.
#pragma once

#include "tools/make_assets/image.h"

namespace pelto::assets {

inline constexpr int kAtlasWidth = 512;
inline constexpr int kAtlasHeight = 64;
inline constexpr int kAtlasCell = 36;
inline constexpr int kAtlasBorder = 2;
inline constexpr Rgb kAtlasFill{40, 40, 40};  // the parts no tile uses

RgbPicture BuildAtlas();

}  // namespace pelto::assets
