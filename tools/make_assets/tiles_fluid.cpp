// Water, lava and ice: soft, flowing patterns that repeat every 32 pixels.
#include "tools/make_assets/color.h"
#include "tools/make_assets/noise.h"
#include "tools/make_assets/tile_painters.h"
#include "tools/make_assets/tiles.h"

namespace pelto::assets {
namespace {
constexpr int kP = kTileSize;
}  // namespace

RgbPicture PaintWater() {
  RgbPicture out(kP, kP);
  const Rgb deep{28, 70, 150};
  const Rgb shallow{56, 118, 196};
  const Rgb crest{168, 210, 245};
  for (int y = 0; y < kP; ++y) {
    for (int x = 0; x < kP; ++x) {
      Rgb c = Mix(deep, shallow, FractalNoise(x, y, 16, kP, 1));
      // Ripple crests: wavy, broken lines running across the tile.
      const int phase = Wrap(y + (ValueNoise(x, y, 8, 16, kP, 2) - 128) / 40, 8);
      const bool lit = ValueNoise(x, y, 4, 4, kP, 3) > 112;
      if (phase == 0 && lit) c = Mix(c, crest, 150);
      if (phase == 1 && lit) c = Mix(c, crest, 50);
      out.At(x, y) = Brighten(c, HashRange(x, y, 4, 5) - 2);
    }
  }
  return out;
}

RgbPicture PaintLava() {
  RgbPicture out(kP, kP);
  const Rgb crust{70, 24, 16};
  const Rgb hot{255, 214, 80};
  const Rgb glow{240, 110, 24};
  for (int y = 0; y < kP; ++y) {
    for (int x = 0; x < kP; ++x) {
      const CellSample s = CellNoise(x, y, 8, kP, 31);
      const int edge = s.second - s.nearest;  // 1/16 pixel to the nearest crack
      Rgb c;
      if (edge < 20) {
        c = Mix(hot, glow, edge * 12);
      } else if (edge < 44) {
        c = Mix(glow, {150, 40, 18}, (edge - 20) * 10);
      } else {
        c = Brighten(crust, (FractalNoise(x, y, 8, kP, 32) - 128) / 5);
        // Faint embers glowing through the crust.
        if (HashRange(x, y, 33, 29) == 0) c = {190, 70, 24};
      }
      out.At(x, y) = c;
    }
  }
  return out;
}

RgbPicture PaintIce() {
  RgbPicture out(kP, kP);
  const Rgb base{168, 212, 234};
  const Rgb sheen{226, 244, 254};
  for (int y = 0; y < kP; ++y) {
    for (int x = 0; x < kP; ++x) {
      Rgb c = Brighten(base, (FractalNoise(x, y, 16, kP, 41) - 128) / 8);
      // Diagonal sheen streaks, bent a little by noise.
      const int streak = Wrap(x + y + (ValueNoise(x, y, 8, 8, kP, 42) - 128) / 32, 16);
      if (streak < 2) c = Mix(c, sheen, 150 - streak * 50);
      // Thin cracks along the borders of large cells, with a shadowed side.
      const CellSample s = CellNoise(x, y, 16, kP, 43);
      const int edge = s.second - s.nearest;
      if (edge < 8) {
        c = Mix(c, {250, 254, 255}, 200);
      } else if (edge < 16) {
        c = Brighten(c, -18);
      }
      out.At(x, y) = c;
    }
  }
  return out;
}

}  // namespace pelto::assets
