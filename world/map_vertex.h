// The one vertex record of the viewer: position, normal, one texture
// coordinate pair (flexible vertex format 0x112, stride 32).
#ifndef PELTO_WORLD_MAP_VERTEX_H_
#define PELTO_WORLD_MAP_VERTEX_H_

#include <d3d9.h>

#include <cstddef>

struct MapVertex {
  D3DVECTOR position;
  D3DVECTOR normal;
  float tu;  // 0 at the texture's left edge, 1 at its right edge
  float tv;  // 0 at the top edge, 1 at the bottom edge
};

constexpr DWORD kMapVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
static_assert(kMapVertexFvf == 0x112);
static_assert(sizeof(MapVertex) == 32);
static_assert(offsetof(MapVertex, position) == 0);
static_assert(offsetof(MapVertex, normal) == 12);
static_assert(offsetof(MapVertex, tu) == 24);
static_assert(offsetof(MapVertex, tv) == 28);

#endif  // PELTO_WORLD_MAP_VERTEX_H_
