/*
 * Builds repeating noise from an integer hash. Lattice coordinates are wrapped before they are
 * hashed, so opposite edges of a period see the same values. Value noise blends four hashed
 * corners and fractal noise sums it over shrinking cells, while cellular noise measures distances
 * to hashed points.
 */
#include "tools/make_assets/noise.h"

#include <algorithm>

namespace pelto::assets {

// Unsigned arithmetic makes overflow wrap predictably, and negative coordinates convert to
// unsigned first. The rotation between mixing in x and y makes their order matter.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  // Final avalanche so neighbouring inputs give unrelated outputs.
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

int HashRange(int x, int y, std::uint32_t seed, int range) {
  return static_cast<int>(Hash(x, y, seed) % static_cast<std::uint32_t>(range));
}

// C++ remainders take the sign of x: -3 % 8 is -3, which becomes 5 here.
int Wrap(int x, int m) {
  const int r = x % m;
  return r < 0 ? r + m : r;
}

int IntSqrt(std::int64_t v) {
  if (v <= 0) return 0;
  std::int64_t r = 0;
  // Finds the root bit by bit, starting at the largest power of four not above v. For v = 10 it
  // starts at 4, r goes 0, 4, 3, and 3 is returned.
  std::int64_t bit = std::int64_t{1} << 62;
  while (bit > v) bit >>= 2;
  while (bit != 0) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<int>(r);
}

namespace {

// Smoothstep weight of a fraction f / n, returned in 0..256.
int Smooth(int f, int n) {
  // Halfway, f = 4 and n = 8 give t = 128 and a weight of 128.
  const std::int64_t t = (std::int64_t{f} << 8) / n;  // 0..255
  return static_cast<int>((t * t * (768 - 2 * t)) >> 16);
}

// Wrapping the indices makes the point past the last one equal to the first.
int Lattice(int lx, int ly, int nx, int ny, std::uint32_t seed) {
  return static_cast<int>(Hash(Wrap(lx, nx), Wrap(ly, ny), seed) & 0xFFu);
}

}  // namespace

int ValueNoise(int x, int y, int cell_x, int cell_y, int period, std::uint32_t seed) {
  const int nx = period / cell_x;
  const int ny = period / cell_y;
  const int x_wrapped = Wrap(x, period);
  const int y_wrapped = Wrap(y, period);
  const int lx = x_wrapped / cell_x;
  const int ly = y_wrapped / cell_y;
  const int wx = Smooth(x_wrapped % cell_x, cell_x);
  const int wy = Smooth(y_wrapped % cell_y, cell_y);
  const int v00 = Lattice(lx, ly, nx, ny, seed);
  const int v10 = Lattice(lx + 1, ly, nx, ny, seed);
  const int v01 = Lattice(lx, ly + 1, nx, ny, seed);
  const int v11 = Lattice(lx + 1, ly + 1, nx, ny, seed);
  // Each blend's weights sum to 256, so two blends scale the result by 65536, which the final
  // shift removes.
  const int top = v00 * (256 - wx) + v10 * wx;
  const int bottom = v01 * (256 - wx) + v11 * wx;
  return (top * (256 - wy) + bottom * wy) >> 16;
}

int FractalNoise(int x, int y, int cell, int period, std::uint32_t seed) {
  int sum = 0;
  int weight_sum = 0;
  int weight = 256;
  for (int c = cell; c >= 2; c /= 2) {
    // Adding c to the seed gives each octave its own lattice. A cell of 8 uses sizes 8, 4 and 2
    // with weights 256, 128 and 64.
    sum += ValueNoise(x, y, c, c, period, seed + static_cast<std::uint32_t>(c)) * weight;
    weight_sum += weight;
    weight /= 2;
  }
  // A cell below 2 runs no octave and gives the middle level.
  return weight_sum == 0 ? 128 : sum / weight_sum;
}

CellSample CellNoise(int x, int y, int cell, int period, std::uint32_t seed) {
  const int n = period / cell;
  const int px = x * 16 + 8;  // pixel centre, 1/16 pixel units
  const int py = y * 16 + 8;
  // Floor division, so negative coordinates search the right cells too.
  const int cx = (x - Wrap(x, cell)) / cell;
  const int cy = (y - Wrap(y, cell)) / cell;
  CellSample best;
  best.nearest = 1 << 30;
  best.second = 1 << 30;
  for (int oy = -1; oy <= 1; ++oy) {
    for (int ox = -1; ox <= 1; ++ox) {
      const int gx = cx + ox;
      const int gy = cy + oy;
      // The id and hash use wrapped cells, so a cell crossing the picture's edge keeps one
      // identity, while the distance below uses the unwrapped position.
      const int id = Wrap(gx, n) + Wrap(gy, n) * n;
      const std::uint32_t h = Hash(Wrap(gx, n), Wrap(gy, n), seed);
      // Keep points away from the cell's edges so cells stay roughly even.
      const int span = cell * 16;
      // For a cell of 8, span is 128 and the jitter runs from 21 to 105.
      const int jitter_x =
          span / 6 + static_cast<int>(h % static_cast<std::uint32_t>(span * 2 / 3));
      const int jitter_y =
          span / 6 + static_cast<int>((h >> 16) % static_cast<std::uint32_t>(span * 2 / 3));
      const int fx = gx * span + jitter_x;
      const int fy = gy * span + jitter_y;
      const int dx = px - fx;
      const int dy = py - fy;
      const int d = IntSqrt(std::int64_t{dx} * dx + std::int64_t{dy} * dy);
      // The old nearest distance becomes the second before it is replaced.
      if (d < best.nearest) {
        best.second = best.nearest;
        best.nearest = d;
        best.id = id;
        best.dx = dx;
        best.dy = dy;
      } else if (d < best.second) {
        best.second = d;
      }
    }
  }
  return best;
}

}  // namespace pelto::assets
