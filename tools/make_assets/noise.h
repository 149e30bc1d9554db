// Seeded integer hashing and noise. Everything here is integer arithmetic, so
// the pictures drawn from it come out bit-for-bit the same on every machine.
#pragma once

#include <cstdint>

namespace pelto::assets {

// A well-mixed 32-bit hash of two coordinates and a seed.
std::uint32_t Hash(int x, int y, std::uint32_t seed);

// Hash reduced to 0 .. range-1 (range > 0).
int HashRange(int x, int y, std::uint32_t seed, int range);

// x modulo m, always in 0 .. m-1 (m > 0).
int Wrap(int x, int m);

// Largest r with r * r <= v (v >= 0).
int IntSqrt(std::int64_t v);

// Smoothly interpolated value noise in 0..255. Lattice points lie every
// cell_x pixels across and cell_y pixels down, and the lattice repeats every
// period pixels in both directions (period a multiple of both cell sizes), so a
// period-sized picture drawn from it tiles without seams.
int ValueNoise(int x, int y, int cell_x, int cell_y, int period, std::uint32_t seed);

// Sum of octaves of ValueNoise, from cell size `cell` halving down to 2, each
// weighted half the one before; result in 0..255.
int FractalNoise(int x, int y, int cell, int period, std::uint32_t seed);

// Nearest and second-nearest jittered feature points of a periodic cellular
// pattern, one point per cell x cell square, repeating every period pixels.
// Distances are in 1/16 pixel; `id` identifies the nearest point's cell and
// (dx, dy) is the pixel's offset from that point, also in 1/16 pixel.
struct CellSample {
  int nearest = 0;
  int second = 0;
  int id = 0;
  int dx = 0;
  int dy = 0;
};
CellSample CellNoise(int x, int y, int cell, int period, std::uint32_t seed);

}  // namespace pelto::assets
