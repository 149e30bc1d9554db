/*
 * Turns a tile index into a picture through a table of painter functions. Table order is the tile
 * numbering, so index 4 runs PaintBrick.
 */
#include "tools/make_assets/tiles.h"

#include "tools/make_assets/tile_painters.h"

namespace pelto::assets {

RgbPicture DrawTile(int index) {
  using Painter = RgbPicture (*)();
  static constexpr Painter kPainters[kTileCount] = {
      PaintWater, PaintDirt,  PaintPlanks, PaintLava, PaintBrick,  PaintSand,   PaintFlowers,
      PaintSnow,  PaintGrass, PaintGravel, PaintIce,  PaintLeaves, PaintCobble, PaintMetal};
  // An index outside the table gives a black tile.
  if (index < 0 || index >= kTileCount) return RgbPicture(kTileSize, kTileSize);
  return kPainters[index]();
}

}  // namespace pelto::assets
