/*
 * Walks the grid row by row and appends each cell's geometry through BuildBlock, with n serving as
 * both write position and running total. A cell of height 0 gives one floor quad, and a taller one
 * gives a block per level.
 */
#include "world/map_mesh.h"

#include "world/block.h"

int BuildMapMesh(const MapCell* cells, int count, int columns, MapVertex* out, int capacity) {
  // Guards the division below; cells left over after the last full row are ignored.
  if (columns <= 0) return 0;
  const int rows = count / columns;
  if (rows <= 0) return 0;

  int n = 0;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const MapCell cell = cells[i * columns + j];
      const unsigned height = cell >> 16;
      const int tile = static_cast<int>(cell & 0xFFFFu);
      // Integer divisions truncate toward zero: with an even number of
      // columns the grid sits half a cell towards negative x.
      const float xc = static_cast<float>(j - columns / 2);
      // With 16 rows, centres run from -8 to 7.
      const float zc = static_cast<float>(i - rows / 2);

      if (height == 0) {
        if (capacity - n < kQuadVertexCount) return n;
        n += BuildBlock(xc - 0.5f, 0.0f, zc - 0.5f, xc + 0.5f, 0.0f, zc + 0.5f, tile, out + n);
        continue;
      }
      for (unsigned k = 0; k < height; ++k) {
        // Checked before each level, so a stack can be cut short but a block cannot.
        if (capacity - n < kBlockVertexCount) return n;
        n += BuildBlock(xc - 0.5f, static_cast<float>(k), zc - 0.5f, xc + 0.5f,
                        static_cast<float>(k + 1), zc + 0.5f, tile, out + n);
      }
    }
  }
  return n;
}
