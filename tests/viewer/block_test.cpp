// Block geometry and the map mesh against worked examples.
#include "world/block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/map_mesh.h"

namespace {

// A plain aggregate, so that expected positions and normals can be written as braced lists.
struct V3 {
  float x, y, z;
};

// Compares exactly, without tolerance. The inputs must therefore be values a float holds exactly,
// such as 0.5 or multiples of 1/512, or be computed by the same float operations as the code under
// test.
void ExpectRecord(const MapVertex& v, V3 position, V3 normal, float tu, float tv) {
  EXPECT_EQ(v.position.x, position.x);
  EXPECT_EQ(v.position.y, position.y);
  EXPECT_EQ(v.position.z, position.z);
  EXPECT_EQ(v.normal.x, normal.x);
  EXPECT_EQ(v.normal.y, normal.y);
  EXPECT_EQ(v.normal.z, normal.z);
  EXPECT_EQ(v.tu, tu);
  EXPECT_EQ(v.tv, tv);
}

// Room for a box plus a guard record that must stay untouched.
struct Output {
  // A full box is 5 faces of 6 records, 30 in all; the 31st is the guard.
  MapVertex records[31];
  Output() { std::memset(records, 0xAB, sizeof records); }
  // Checks only the record directly after the written ones, so written may be at most 30.
  bool GuardUntouched(int written) const {
    MapVertex guard;
    std::memset(&guard, 0xAB, sizeof guard);
    return std::memcmp(&records[written], &guard, sizeof guard) == 0;
  }
};

TEST(BuildBlockTest, UnitBlockHasFiveOutwardFaces) {
  Output out;
  // Tile 3 starts at (3 * 36 + 2) / 512 = 0.21484375 and is 32 / 512 wide, so it ends at
  // 0.27734375. These are the tu values of the first and last record below.
  ASSERT_EQ(BuildBlock(-0.5f, 0, -0.5f, 0.5f, 1, 0.5f, 3, out.records), 30);
  ExpectRecord(out.records[0], {-0.5f, 1, -0.5f}, {0, 0, -1}, 0.21484375f, 0.03125f);
  ExpectRecord(out.records[29], {0.5f, 1, -0.5f}, {0, 1, 0}, 0.27734375f, 0.53125f);
  // The order in which faces are written: -z, -x, +z, +x, then the top. There is no face pointing
  // down.
  const V3 normals[] = {{0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  for (int face = 0; face < 5; ++face) {
    for (int k = 0; k < 6; ++k) {
      const MapVertex& v = out.records[face * 6 + k];
      EXPECT_EQ(v.normal.x, normals[face].x) << face;
      EXPECT_EQ(v.normal.y, normals[face].y) << face;
      EXPECT_EQ(v.normal.z, normals[face].z) << face;
    }
  }
  EXPECT_TRUE(out.GuardUntouched(30));
}

TEST(BuildBlockTest, FloorTileIsOneUpwardQuad) {
  Output out;
  // Equal y values flatten the box, so one quad is written instead of five faces.
  ASSERT_EQ(BuildBlock(-0.5f, 0, -0.5f, 0.5f, 0, 0.5f, 6, out.records), 6);
  // Two triangles share a diagonal: records 3 and 4 repeat the corners of records 2 and 1.
  const V3 positions[] = {{-0.5f, 0, 0.5f},  {0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f},
                          {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
  // Tile 6 covers (6 * 36 + 2) / 512 = 218 / 512 up to 250 / 512.
  const float u0 = 0.42578125f, u1 = 0.48828125f;
  const float tus[] = {u0, u1, u0, u0, u1, u1};
  const float tvs[] = {0.03125f, 0.03125f, 0.53125f, 0.53125f, 0.03125f, 0.53125f};
  for (int k = 0; k < 6; ++k) ExpectRecord(out.records[k], positions[k], {0, 1, 0}, tus[k], tvs[k]);
  EXPECT_TRUE(out.GuardUntouched(6));
}

struct ShapeCase {
  const char* name;
  float x0, y0, z0, x1, y1, z1;
  int count;
  V3 normal;  // of the first record
};

TEST(BuildBlockTest, ShapeChoiceAndNormals) {
  // Equal coordinates are tested in the order x, y, z, and the first match picks the quad's
  // normal. A single point therefore counts as an x quad, and only a shape with all three pairs
  // different becomes a box.
  const ShapeCase cases[] = {
      {"all corners equal", 2, 2, 2, 2, 2, 2, 6, {1, 0, 0}},
      {"segment along z", 1, 0, 0, 1, 0, 3, 6, {1, 0, 0}},
      {"x0 = x1 wins over z", 1, 0, 4, 1, 2, 4, 6, {1, 0, 0}},
      {"y0 = y1 wins over z", 0, 1, 4, 2, 1, 4, 6, {0, 1, 0}},
      {"z0 = z1", 0, 0, 4, 2, 2, 4, 6, {0, 0, -1}},
      {"box with x0 > x1", 1, 0, 0, 0, 1, 1, 30, {0, 0, -1}},
  };
  for (const ShapeCase& c : cases) {
    Output out;
    EXPECT_EQ(BuildBlock(c.x0, c.y0, c.z0, c.x1, c.y1, c.z1, 0, out.records), c.count) << c.name;
    EXPECT_EQ(out.records[0].normal.x, c.normal.x) << c.name;
    EXPECT_EQ(out.records[0].normal.y, c.normal.y) << c.name;
    EXPECT_EQ(out.records[0].normal.z, c.normal.z) << c.name;
    EXPECT_TRUE(out.GuardUntouched(c.count)) << c.name;
  }
  // A point still yields six records, all at the same place. Their own texture coordinates are
  // passed back as the expected ones, so only position and normal are really checked.
  Output point;
  BuildBlock(2, 2, 2, 2, 2, 2, 0, point.records);
  for (int k = 0; k < 6; ++k)
    ExpectRecord(point.records[k], {2, 2, 2}, {1, 0, 0}, point.records[k].tu, point.records[k].tv);
}

TEST(BuildBlockTest, UpsideDownBoxPutsItsTopOnTheLowerSide) {
  Output out;
  // With y0 = 1 and y1 = 0 the last face, records 24 to 29, lies at y1. The body of the box is
  // above it, so the outward normal points down.
  ASSERT_EQ(BuildBlock(0, 1, 0, 1, 0, 1, 0, out.records), 30);
  for (int k = 24; k < 30; ++k) {
    EXPECT_EQ(out.records[k].position.y, 0.0f);
    EXPECT_EQ(out.records[k].normal.y, -1.0f);
  }
}

TEST(BuildBlockTest, AtlasCoordinatesOfTiles) {
  // The left edge is (tile * 36 + 2) / 512 and the right edge lies 32 / 512 further. Tile 0 gives
  // 2 / 512 and 34 / 512. For tile 65535 the float expression is written out, so that it rounds as
  // the tested code does.
  struct {
    int tile;
    float u0, u1;
  } cases[] = {{0, 0.00390625f, 0.06640625f},
               {13, 470.0f / 512, 502.0f / 512},
               {14, 506.0f / 512, 538.0f / 512},  // past the right edge: clamped by the sampler
               {65535, (65535.0f * 36 + 2) / 512, (65535.0f * 36 + 2) / 512 + 0.0625f}};
  for (const auto& c : cases) {
    Output out;
    // Equal y values give the floor quad, whose record 0 has the left edge and record 1 the right
    // edge.
    BuildBlock(0, 0, 0, 1, 0, 1, c.tile, out.records);
    EXPECT_EQ(out.records[0].tu, c.u0) << c.tile;
    EXPECT_EQ(out.records[1].tu, c.u1) << c.tile;
  }
}

// --- The map mesh -------------------------------------------------------------

std::vector<MapVertex> Build(const std::vector<MapCell>& cells, int columns, int capacity = 23040,
                             int* written = nullptr) {
  // One record more than the capacity serves as a guard, and the byte pattern marks everything not
  // yet written.
  std::vector<MapVertex> out(capacity + 1);
  std::memset(out.data(), 0xCD, out.size() * sizeof(MapVertex));
  const int n =
      BuildMapMesh(cells.data(), static_cast<int>(cells.size()), columns, out.data(), capacity);
  if (written != nullptr) *written = n;
  MapVertex guard;
  std::memset(&guard, 0xCD, sizeof guard);
  EXPECT_EQ(std::memcmp(&out[capacity], &guard, sizeof guard), 0) << "wrote past the capacity";
  // When the mesh stops early, n is below the capacity and this catches a partly written piece.
  // When it fills the buffer, both checks look at the same guard.
  EXPECT_EQ(std::memcmp(&out[n], &guard, sizeof guard), 0) << "wrote past the count";
  out.resize(n);
  return out;
}

TEST(BuildMapMeshTest, RecordCounts) {
  // The low 16 bits of a cell are its tile and the bits above them its height. A height of 0 gives
  // a floor tile of 6 records, and each level gives 30, so one block among 256 cells makes 255 * 6
  // + 30 = 1560. Only whole rows count: 5 cells in 2 columns are 2 rows, and 3 cells in 4 columns
  // are none.
  struct {
    const char* name;
    std::vector<MapCell> cells;
    int columns;
    int expected;
  } cases[] = {
      {"all floor", std::vector<MapCell>(256, 8), 16, 1536},
      {"one block",
       [] {
         std::vector<MapCell> c(256, 8);
         c[37] = 0x10004;
         return c;
       }(),
       16, 1560},
      {"stack of two", {0x20004}, 1, 60},
      {"count 5, columns 2: cell 4 ignored", {8, 8, 8, 8, 0x10004}, 2, 24},
      {"count below columns", {8, 8, 8}, 4, 0},
      {"all blocks", std::vector<MapCell>(256, 0x10004), 16, 7680},
  };
  for (const auto& c : cases) {
    int n = -1;
    Build(c.cells, c.columns, 23040, &n);
    EXPECT_EQ(n, c.expected) << c.name;
  }
}

TEST(BuildMapMeshTest, FloorMapLiesFlatAndCellsTileTheGround) {
  const auto mesh = Build(std::vector<MapCell>(256, 8), 16);
  for (const MapVertex& v : mesh) {
    EXPECT_EQ(v.position.y, 0.0f);
    EXPECT_EQ(v.normal.y, 1.0f);
  }
  // Cell (0, 0) spans -8.5..-7.5; cell (8, 8) spans -0.5..0.5.
  EXPECT_EQ(mesh[0].position.x, -8.5f);
  EXPECT_EQ(mesh[5].position.x, -7.5f);
  EXPECT_EQ(mesh[2].position.z, -8.5f);
  EXPECT_EQ(mesh[0].position.z, -7.5f);
  // Each floor cell writes 6 records row by row, so cell (8, 8) starts at (8 * 16 + 8) * 6. Within
  // a tile, record 0 is the corner (x0, z1), record 2 is (x0, z0) and record 5 is (x1, z0).
  const MapVertex* centre = &mesh[(8 * 16 + 8) * 6];
  EXPECT_EQ(centre[2].position.x, -0.5f);
  EXPECT_EQ(centre[2].position.z, -0.5f);
  EXPECT_EQ(centre[5].position.x, 0.5f);
  EXPECT_EQ(centre[0].position.z, 0.5f);
}

TEST(BuildMapMeshTest, StackLevelsAndOddColumnsAndTileIndex) {
  const auto stack = Build({0x20004}, 1);
  ASSERT_EQ(stack.size(), 60u);
  EXPECT_EQ(stack[0].position.y, 1.0f);  // top edge of block 0
  EXPECT_EQ(stack[2].position.y, 0.0f);
  EXPECT_EQ(stack[30].position.y, 2.0f);  // block 1 spans 1..2
  EXPECT_EQ(stack[32].position.y, 1.0f);

  // Half of 3 columns is rounded down to 1, so the cell centres are -1, 0 and 1 and the row is
  // symmetric about the origin.
  const auto odd = Build({8, 8, 8}, 3);
  EXPECT_EQ(odd[2].position.x, -1.5f);      // xc = -1
  EXPECT_EQ(odd[12 + 5].position.x, 1.5f);  // xc = 1

  // All 16 tile bits are set and the height is 0, so this is a floor tile and not a stack.
  const auto far_tile = Build({0xFFFF}, 1);
  ASSERT_EQ(far_tile.size(), 6u);
  EXPECT_EQ(far_tile[0].tu, (65535.0f * 36 + 2) / 512);
}

TEST(BuildMapMeshTest, StopsAtTheLastWholePieceThatFits) {
  // A piece is one floor tile or one level of a stack, and it is written whole or not at all. A
  // fourth tile needs 24 records, the block after a floor tile needs 6 + 30 = 36, and a third
  // level needs 90, each one more than the capacity given.
  struct {
    std::vector<MapCell> cells;
    int columns, capacity, expected;
  } cases[] = {
      {std::vector<MapCell>(4, 8), 2, 23, 18},  // three floor tiles fit
      {{8, 0x10004}, 2, 35, 6},                 // the block does not fit after the floor
      {{0x30004}, 1, 89, 60},                   // two of three levels
      {std::vector<MapCell>(4, 8), 2, 0, 0},
  };
  for (const auto& c : cases) {
    int n = -1;
    Build(c.cells, c.columns, c.capacity, &n);
    EXPECT_EQ(n, c.expected);
  }
}

}  // namespace
