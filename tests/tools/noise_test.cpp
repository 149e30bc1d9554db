// The integer noise the tiles are drawn from: periodic (so tiles are seamless)
// and in range.
#include "tools/make_assets/noise.h"

#include <gtest/gtest.h>

namespace pelto::assets {
namespace {

TEST(Noise, IntSqrtIsTheFloorOfTheRoot) {
  const std::pair<std::int64_t, int> cases[] = {{0, 0},
                                                {1, 1},
                                                {2, 1},
                                                {3, 1},
                                                {4, 2},
                                                {15, 3},
                                                {16, 4},
                                                {17, 4},
                                                {-5, 0},
                                                {std::int64_t{1} << 40, 1 << 20},
                                                {(std::int64_t{1} << 40) - 1, (1 << 20) - 1}};
  for (const auto& [v, root] : cases) EXPECT_EQ(IntSqrt(v), root) << v;
}

TEST(Noise, PatternsRepeatWithTheirPeriodAndStayInRange) {
  struct Cells {
    int cell_x, cell_y;
  };
  for (const Cells c : {Cells{16, 16}, Cells{8, 2}, Cells{4, 4}, Cells{8, 1}}) {
    for (int y = -3; y < 35; ++y) {
      for (int x = -3; x < 35; ++x) {
        const int v = ValueNoise(x, y, c.cell_x, c.cell_y, 32, 7);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 255);
        ASSERT_EQ(v, ValueNoise(x + 32, y, c.cell_x, c.cell_y, 32, 7)) << x << "," << y;
        ASSERT_EQ(v, ValueNoise(x, y + 32, c.cell_x, c.cell_y, 32, 7)) << x << "," << y;
      }
    }
  }
  for (const int cell : {4, 8, 16}) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const CellSample a = CellNoise(x, y, cell, 32, 3);
        const CellSample b = CellNoise(x + 32, y - 32, cell, 32, 3);
        ASSERT_EQ(a.id, b.id) << cell << ": " << x << "," << y;
        ASSERT_EQ(a.nearest, b.nearest);
        ASSERT_EQ(a.second, b.second);
        ASSERT_LE(a.nearest, a.second);
      }
    }
  }
}

TEST(Noise, ValueNoiseIsSmoothBetweenNeighbours) {
  // Interpolated, not per-pixel random: one step never jumps far.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int v = ValueNoise(x, y, 16, 16, 32, 5);
      EXPECT_LE(std::abs(v - ValueNoise(x + 1, y, 16, 16, 32, 5)), 40) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace pelto::assets
