// Geometry of one floor tile (a flat quad) or one block (five faces of a box).
#ifndef PELTO_WORLD_BLOCK_H_
#define PELTO_WORLD_BLOCK_H_

#include "world/map_vertex.h"

constexpr int kQuadVertexCount = 6;
constexpr int kBlockVertexCount = 30;

// Writes a flat quad (6 records) when the corners agree in x, y or z (tested
// in that order), else the box's front, left, back, right and top faces (30
// records), all textured with atlas tile `tile`. The caller provides room for
// 30 records. Returns the number written.
int BuildBlock(float x0, float y0, float z0, float x1, float y1, float z1, int tile,
               MapVertex* out);

#endif  // PELTO_WORLD_BLOCK_H_
