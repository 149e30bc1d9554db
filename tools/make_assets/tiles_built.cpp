// Built surfaces: planks, stone brick, cobblestone and a metal plate.
#include "tools/make_assets/color.h"
#include "tools/make_assets/noise.h"
#include "tools/make_assets/tile_painters.h"
#include "tools/make_assets/tiles.h"

namespace pelto::assets {
namespace {
// Serves as both picture size and noise period, so the noise matches across opposite edges. Noise
// cell sizes used here must divide it.
constexpr int kP = kTileSize;
}  // namespace

// Paints four planks, each 8 rows high. Later assignments override earlier ones, so joints cut
// through the seam row and nails cover the grain.
RgbPicture PaintPlanks() {
  RgbPicture out(kP, kP);
  constexpr int kPlankHeight = 8;
  for (int y = 0; y < kP; ++y) {
    const int plank = y / kPlankHeight;
    const int row = y % kPlankHeight;
    const int joint = plank % 2 == 0 ? 4 : 20;  // staggered end joints
    // One hash per plank shifts its whole colour by -12 to 12.
    const Rgb base = Brighten({152, 104, 60}, HashRange(plank, 0, 61, 25) - 12);
    for (int x = 0; x < kP; ++x) {
      // Grain: noise stretched along the plank.
      int light = (ValueNoise(x, y, 16, 2, kP, 62 + plank) - 128) / 6;
      // A cell height of 1 gives every row its own lattice values, so this finer grain does not
      // blend vertically.
      light += (ValueNoise(x, y, 8, 1, kP, 70 + plank) - 128) / 10;
      Rgb c = Brighten(base, light + HashRange(x, y, 63, 5) - 2);
      if (row == 0) c = Brighten(c, 14);
      if (row == kPlankHeight - 2) c = Brighten(c, -10);
      if (row == kPlankHeight - 1) c = {72, 46, 28};
      if (x == joint) c = {80, 52, 30};
      // The seam row is left out so that the joint's highlight does not lighten it.
      if (x == joint + 1 && row < kPlankHeight - 1) c = Brighten(c, 12);
      // With joints at 4 and 20, the nails fall in columns 1, 7, 17 and 23, all inside the tile.
      const bool nail = (x == joint + 3 || x == joint - 3) && (row == 2 || row == 4);
      if (nail) c = {58, 52, 48};
      out.At(x, y) = c;
    }
  }
  return out;
}

// Paints four courses of two bricks, with odd courses shifted by half a brick.
RgbPicture PaintBrick() {
  RgbPicture out(kP, kP);
  constexpr int kRowHeight = 8;
  constexpr int kBrickWidth = 16;
  const Rgb mortar{74, 70, 66};
  for (int y = 0; y < kP; ++y) {
    const int course = y / kRowHeight;
    const int row = y % kRowHeight;
    const int shift = course % 2 == 0 ? 0 : kBrickWidth / 2;
    for (int x = 0; x < kP; ++x) {
      const int along = Wrap(x - shift, kBrickWidth);
      // Wrapping over the whole tile keeps a brick that crosses the edge in one shade. In course
      // 1, x = 3 gives -5, which wraps to 27 and so to brick 1, the same as x = 24 to 31.
      const int brick = Wrap(x - shift, kP) / kBrickWidth;
      // Mortar takes only the top row and left column of each brick; the neighbours' mortar closes
      // the other two sides.
      if (row == 0 || along == 0) {
        out.At(x, y) = Brighten(mortar, HashRange(x, y, 81, 7) - 3);
        continue;
      }
      // Each brick its own shade and tint; bevelled, weathered and flecked.
      const int tone = HashRange(brick, course, 82, 25) - 12;
      // Warmth is added to red and taken from blue, which shifts the tint while green follows tone
      // alone.
      const int warmth = HashRange(brick, course, 83, 13) - 6;
      Rgb c{ClampByte(138 + tone + warmth), ClampByte(136 + tone), ClampByte(130 + tone - warmth)};
      if (row == 1) c = Brighten(c, 16);
      if (along == 1) c = Brighten(c, 8);
      if (row == kRowHeight - 1) c = Brighten(c, -16);
      if (along == kBrickWidth - 1) c = Brighten(c, -12);
      c = Brighten(c, (ValueNoise(x, y, 8, 8, kP, 84) - 128) / 12 + HashRange(x, y, 85, 9) - 4);
      if (HashRange(x, y, 86, 31) == 0) c = Brighten(c, -24);
      out.At(x, y) = c;
    }
  }
  return out;
}

// Paints one stone per cell of an 8-pixel cellular pattern. The offset from the stone's point
// gives the light: dx = dy = -24, up and to the left, adds 8.
RgbPicture PaintCobble() {
  RgbPicture out(kP, kP);
  for (int y = 0; y < kP; ++y) {
    for (int x = 0; x < kP; ++x) {
      const CellSample s = CellNoise(x, y, 8, kP, 121);
      // Near zero where two points are almost equally far away, so low values trace the joints
      // between stones.
      const int edge = s.second - s.nearest;
      Rgb c;
      if (edge < 18) {
        c = {58, 56, 52};
      } else {
        // Hashing the cell id gives all pixels of a stone the same tone, even across the tile's
        // edge.
        const int tone = HashRange(s.id, 0, 122, 31) - 15;
        const int warmth = HashRange(s.id, 1, 122, 11) - 5;
        c = {ClampByte(128 + tone + warmth), ClampByte(126 + tone), ClampByte(122 + tone - warmth)};
        // Rounded stones: lit from the top left, darker towards their rims.
        c = Brighten(c, -(s.dx + s.dy) / 6 - (edge < 34 ? 14 : 0));
        c = Brighten(c, HashRange(x, y, 123, 9) - 4);
      }
      out.At(x, y) = c;
    }
  }
  return out;
}

// Sums all lighting into one amount per pixel, then stamps the rivets over the finished surface.
RgbPicture PaintMetal() {
  RgbPicture out(kP, kP);
  const Rgb base{146, 152, 160};
  for (int y = 0; y < kP; ++y) {
    for (int x = 0; x < kP; ++x) {
      // Brushed finish: faint streaks along the rows.
      int light = HashRange(0, y, 131, 9) - 4 + (ValueNoise(x, y, 16, 1, kP, 132) - 128) / 24;
      // Tread: short raised bars, alternately slanted, in 8-pixel squares
      // (the corner squares are left plain for the rivets).
      const int cx = x / 8;
      const int cy = y / 8;
      const int u = x % 8;
      const int v = y % 8;
      const bool corner = (cx == 0 || cx == 3) && (cy == 0 || cy == 3);
      if (!corner && u >= 2 && u <= 5) {
        const bool rising = (cx + cy) % 2 == 0;
        // Rising bars run from (2, 5) to (5, 2) within their square, and the others from (2, 2) to
        // (5, 5).
        const int along = rising ? u + v - 7 : v - u;  // 0 on the bar, 1 just below it
        if (along == 0) light += 30;
        if (along == 1) light -= 26;
      }
      // Bevelled rim.
      if (x == 0 || y == 0) light += 40;
      if (x == 1 || y == 1) light += 16;
      // Rim amounts add up where sides meet: pixel (0, 31) gets 40 - 46 = -6.
      if (x == kP - 1 || y == kP - 1) light -= 46;
      if (x == kP - 2 || y == kP - 2) light -= 20;
      out.At(x, y) = Brighten(base, light);
    }
  }
  // Rivets near the corners.
  for (const int ry : {4, kP - 5}) {
    // Centres lie at 4 and 27, so even the shadow pixels two steps away stay inside the tile.
    for (const int rx : {4, kP - 5}) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          // The upper-left pixels of each 3 x 3 rivet are lit, the lower-right ones dark, and the
          // diagonal between them slightly bright.
          const int shade = dx + dy < 0 ? 50 : (dx + dy > 0 ? -40 : 20);
          out.At(rx + dx, ry + dy) = Brighten(base, shade);
        }
      }
      out.At(rx + 2, ry + 1) = Brighten(base, -30);
      out.At(rx + 1, ry + 2) = Brighten(base, -30);
    }
  }
  return out;
}

}  // namespace pelto::assets
