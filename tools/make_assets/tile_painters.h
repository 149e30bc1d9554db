// One painter per tile picture; each fills a kTileSize square.
#pragma once

#include "tools/make_assets/image.h"

namespace pelto::assets {

// Natural ground (tiles_ground.cpp).
RgbPicture PaintGrass();
RgbPicture PaintFlowers();
RgbPicture PaintDirt();
RgbPicture PaintSand();
RgbPicture PaintSnow();
RgbPicture PaintGravel();
RgbPicture PaintLeaves();

// Fluids and ice (tiles_fluid.cpp).
RgbPicture PaintWater();
RgbPicture PaintLava();
RgbPicture PaintIce();

// Built surfaces (tiles_built.cpp).
RgbPicture PaintPlanks();
RgbPicture PaintBrick();
RgbPicture PaintCobble();
RgbPicture PaintMetal();

}  // namespace pelto::assets
