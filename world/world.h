// The world: two textures, a random 16 x 16 map and its mesh, built on the
// first frame and drawn every frame.
#ifndef PELTO_WORLD_WORLD_H_
#define PELTO_WORLD_WORLD_H_

#include <d3d9.h>

#include "world/map_mesh.h"
#include "world/map_vertex.h"

constexpr int kMapSide = 16;
constexpr int kMapCellCount = kMapSide * kMapSide;
// 90 records a cell: room for stacks of up to three blocks on every cell.
constexpr int kMapVertexCapacity = 23040;

constexpr MapCell kGrassCell = 8;        // floor showing tile 8
constexpr MapCell kFlowerCell = 6;       // floor showing tile 6
constexpr MapCell kBlockCell = 0x10004;  // one block showing tile 4

extern bool g_worldPending;
extern IDirect3DTexture9* g_tileTexture;
extern IDirect3DTexture9* g_charaTexture;
extern MapCell g_mapCells[kMapCellCount];
extern MapVertex g_mapVertices[kMapVertexCapacity];
extern int g_mapVertexCount;

// Builds the world on the first call; draws the ground and the sprites on
// every call. Runs between BeginScene and EndScene.
void DrawWorld();

// Releases the two textures, if loaded.
void ReleaseWorldTextures();

#endif  // PELTO_WORLD_WORLD_H_
