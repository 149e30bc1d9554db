// Natural ground tiles. Every pattern repeats every 32 pixels (noise periods and
// wrapped strokes), so each tile joins itself seamlessly; grass also underlies
// the flower tile so the two join each other.
#include <utility>

#include "tools/make_assets/color.h"
#include "tools/make_assets/noise.h"
#include "tools/make_assets/tile_painters.h"
#include "tools/make_assets/tiles.h"

namespace pelto::assets {
namespace {

constexpr int kP = kTileSize;  // noise period: one tile

// Brightness offset in -amplitude .. +amplitude from a 0..255 noise value.
int Signed(int noise, int amplitude) { return (noise - 128) * amplitude / 128; }

void BlendPixel(RgbPicture& picture, int x, int y, Rgb colour, int t) {
  Rgb& p = picture.At(Wrap(x, kP), Wrap(y, kP));
  p = Mix(p, colour, t);
}

}  // namespace

RgbPicture PaintGrass() {
  RgbPicture out(kP, kP);
  const Rgb base{74, 126, 46};
  const Rgb dry{104, 136, 52};
  for (int y = 0; y < kP; ++y) {
    for (int x = 0; x < kP; ++x) {
      // Gentle, low-contrast variation only: strong features would show as a
      // grid when the tile is repeated across the whole map.
      const int tint = ValueNoise(x, y, 8, 8, kP, 11);
      Rgb c = Mix(base, dry, tint / 8);
      int light = Signed(ValueNoise(x, y, 16, 16, kP, 12), 2);
      light += Signed(ValueNoise(x, y, 4, 4, kP, 13), 5);
      light += HashRange(x, y, 14, 11) - 5;
      out.At(x, y) = Brighten(c, light);
    }
  }
  // Short blade strokes leaning every which way, wrapped across the edges.
  for (int i = 0; i < 90; ++i) {
    const int x = HashRange(i, 0, 15, kP);
    const int y = HashRange(i, 1, 15, kP);
    const int lean = HashRange(i, 2, 15, 3) - 1;
    const int length = 2 + HashRange(i, 3, 15, 2);
    const bool dark = HashRange(i, 4, 15, 3) != 0;
    const Rgb colour = dark ? Rgb{44, 90, 30} : Rgb{124, 170, 70};
    for (int k = 0; k < length; ++k) {
      BlendPixel(out, x + (k * lean + (lean > 0 ? 1 : 0)) / 2, y - k, colour,
                 dark ? 110 - k * 20 : 90 - k * 20);
    }
  }
  return out;
}

RgbPicture PaintFlowers() {
  RgbPicture out = PaintGrass();
  static constexpr Rgb kPetals[] = {
      {246, 246, 240}, {250, 222, 80}, {236, 120, 170}, {140, 170, 250}, {230, 70, 60}};
  // One flower in most squares of a 3 x 3 layout, kept 3 pixels from the edge
  // so none is cut where the tile meets its neighbours.
  for (int sy = 0; sy < 3; ++sy) {
    for (int sx = 0; sx < 3; ++sx) {
      if (HashRange(sx, sy, 21, 7) == 0) continue;
      const int cx = 4 + sx * 10 + HashRange(sx, sy, 22, 5);
      const int cy = 4 + sy * 10 + HashRange(sx, sy, 23, 5);
      const Rgb petal = kPetals[HashRange(sx, sy, 24, 5)];
      const bool large = HashRange(sx, sy, 25, 3) == 0;
      // Shadow first, down and to the right, then the petals and the heart.
      for (const auto& [dx, dy] :
           {std::pair{1, 1}, std::pair{2, 0}, std::pair{0, 2}, std::pair{2, 2}}) {
        BlendPixel(out, cx + dx, cy + dy, {30, 70, 22}, 120);
      }
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const bool corner = dx != 0 && dy != 0;
          if (corner && !large) continue;
          out.At(cx + dx, cy + dy) = corner ? Brighten(petal, -36) : petal;
        }
      }
      out.At(cx, cy) = petal == Rgb{250, 222, 80} ? Rgb{200, 110, 30} : Rgb{250, 200, 50};
    }
  }
  return out;
}

RgbPicture PaintDirt() {
  RgbPicture out(kP, kP);
  const Rgb base{122, 86, 56};
  for (int y = 0; y < kP; ++y) {
    for (int x = 0; x < kP; ++x) {
      int light = Signed(FractalNoise(x, y, 16, kP, 31), 22);
      light += HashRange(x, y, 32, 13) - 6;
      Rgb c = Brighten(base, light);
      const CellSample s = CellNoise(x, y, 8, kP, 33);
      if (HashRange(s.id, 0, 34, 3) == 0 && s.nearest < 24) {
        // A small pebble, lit from the top left.
        c = Brighten({150, 124, 94}, -(s.dx + s.dy) / 3 + HashRange(x, y, 35, 7) - 3);
      } else if (HashRange(x, y, 36, 23) == 0) {
        c = Brighten(c, -28);
      }
      out.At(x, y) = c;
    }
  }
  return out;
}

RgbPicture PaintSand() {
  RgbPicture out(kP, kP);
  const Rgb base{220, 194, 134};
  for (int y = 0; y < kP; ++y) {
    for (int x = 0; x < kP; ++x) {
      // Wind ripples: a triangle wave across a slanted, noise-bent line.
      const int bend = Signed(ValueNoise(x, y, 16, 16, kP, 51), 3);
      const int phase = Wrap(y * 2 + x / 2 + bend, 8);
      const int ripple = (phase < 4 ? phase : 8 - phase) * 3 - 6;
      int light = ripple + Signed(ValueNoise(x, y, 8, 8, kP, 52), 8);
      light += HashRange(x, y, 53, 15) - 7;
      Rgb c = Brighten(base, light);
      if (HashRange(x, y, 54, 19) == 0) c = Brighten(c, -30);
      out.At(x, y) = c;
    }
  }
  return out;
}

RgbPicture PaintSnow() {
  RgbPicture out(kP, kP);
  const Rgb white{236, 240, 248};
  const Rgb shadow{184, 200, 230};
  for (int y = 0; y < kP; ++y) {
    for (int x = 0; x < kP; ++x) {
      const int drift = FractalNoise(x, y, 16, kP, 71);
      Rgb c = Mix(white, shadow, drift > 110 ? (drift - 110) * 2 : 0);
      c = Brighten(c, HashRange(x, y, 72, 7) - 3);
      if (HashRange(x, y, 73, 37) == 0) c = {255, 255, 255};
      out.At(x, y) = c;
    }
  }
  return out;
}

RgbPicture PaintGravel() {
  RgbPicture out(kP, kP);
  static constexpr Rgb kStones[] = {
      {128, 124, 118}, {150, 146, 138}, {108, 102, 96}, {140, 124, 104}, {168, 162, 152}};
  for (int y = 0; y < kP; ++y) {
    for (int x = 0; x < kP; ++x) {
      const CellSample s = CellNoise(x, y, 4, kP, 91);
      Rgb c;
      if (s.second - s.nearest < 14) {
        c = {66, 60, 54};  // gaps between pebbles
      } else {
        c = Brighten(kStones[HashRange(s.id, 0, 92, 5)], -(s.dx + s.dy) / 3);
        c = Brighten(c, HashRange(x, y, 93, 9) - 4);
      }
      out.At(x, y) = c;
    }
  }
  return out;
}

RgbPicture PaintLeaves() {
  RgbPicture out(kP, kP);
  static constexpr Rgb kGreens[] = {{46, 104, 38}, {56, 120, 42}, {38, 92, 34}, {70, 130, 48}};
  for (int y = 0; y < kP; ++y) {
    for (int x = 0; x < kP; ++x) {
      const CellSample s = CellNoise(x, y, 4, kP, 111);
      Rgb c;
      if (s.second - s.nearest < 10 || HashRange(s.id, 0, 112, 11) == 0) {
        c = {20, 46, 18};  // shadowed gaps between leaves
      } else {
        // Each leaf lighter near its middle and towards the top left.
        c = Brighten(kGreens[HashRange(s.id, 1, 112, 4)], 14 - s.nearest / 3 - (s.dx + s.dy) / 5);
      }
      out.At(x, y) = Brighten(c, HashRange(x, y, 113, 7) - 3);
    }
  }
  return out;
}

}  // namespace pelto::assets
