// The 14 tile pictures of the atlas, each drawn on its own 32 x 32 square.
#pragma once

#include "tools/make_assets/image.h"

namespace pelto::assets {

inline constexpr int kTileSize = 32;
inline constexpr int kTileCount = 14;

// Tile `index` in 0 .. kTileCount-1:
//  0 water, 1 dirt, 2 wood planks, 3 lava, 4 stone brick, 5 sand,
//  6 flowers on grass, 7 snow, 8 grass, 9 gravel, 10 ice, 11 leaves,
//  12 cobblestone, 13 metal plate.
RgbPicture DrawTile(int index);

}  // namespace pelto::assets
