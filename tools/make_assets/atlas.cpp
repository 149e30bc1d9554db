/*
 * Draws the tiles one after another and copies each into its own cell along the atlas's top row,
 * with clamped reads filling the borders.
 */
#include "tools/make_assets/atlas.h"

#include <algorithm>

#include "tools/make_assets/tiles.h"

namespace pelto::assets {

RgbPicture BuildAtlas() {
  RgbPicture atlas(kAtlasWidth, kAtlasHeight, kAtlasFill);
  for (int t = 0; t < kTileCount; ++t) {
    const RgbPicture tile = DrawTile(t);
    const int left = t * kAtlasCell;
    for (int cy = 0; cy < kAtlasCell; ++cy) {
      for (int cx = 0; cx < kAtlasCell; ++cx) {
        // Cell columns 0 to 2 read tile column 0; 33 to 35 read 31.
        const int sx = std::clamp(cx - kAtlasBorder, 0, kTileSize - 1);
        const int sy = std::clamp(cy - kAtlasBorder, 0, kTileSize - 1);
        atlas.At(left + cx, cy) = tile.At(sx, sy);
      }
    }
  }
  return atlas;
}

}  // namespace pelto::assets
