// A map grid becomes one triangle list: a floor tile for every empty cell and
// a block for every level of every stack.
#ifndef PELTO_WORLD_MAP_MESH_H_
#define PELTO_WORLD_MAP_MESH_H_

#include <cstdint>

#include "world/map_vertex.h"

// Stack height in the high 16 bits, atlas tile index in the low 16 bits.
typedef std::uint32_t MapCell;

// Builds the mesh of `count` cells read row by row, `columns` to a row, into
// `out`, which holds `capacity` records. Writing stops at the last whole
// floor tile or block that fits, so nothing is ever written past the
// capacity. Returns the number of records written, a multiple of 6.
int BuildMapMesh(const MapCell* cells, int count, int columns, MapVertex* out, int capacity);

#endif  // PELTO_WORLD_MAP_MESH_H_
