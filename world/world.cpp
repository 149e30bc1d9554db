/*
 * Owns the map, its mesh and the two textures, all held in globals. The first DrawWorld call runs
 * BuildWorld, which fills the cells at random and turns them into vertices; later calls reuse that
 * result. The ground is drawn before the sprites so that they blend over it.
 */
#include "world/world.h"

#include <d3dx9.h>

#include "render/device.h"
#include "render/runtime.h"
#include "world/sprites.h"

bool g_worldPending = true;
IDirect3DTexture9* g_tileTexture = nullptr;
IDirect3DTexture9* g_charaTexture = nullptr;
MapCell g_mapCells[kMapCellCount];
MapVertex g_mapVertices[kMapVertexCapacity];
int g_mapVertexCount = 0;

namespace {

void BuildWorld() {
  // A file that cannot be loaded leaves its texture null; the world is drawn
  // all the same.
  D3DXCreateTextureFromFileA(g_device, "./tile.bmp", &g_tileTexture);
  D3DXCreateTextureFromFileA(g_device, "./chara.png", &g_charaTexture);

  RuntimeSrand(static_cast<unsigned int>(RuntimeTime()));
  for (MapCell& cell : g_mapCells) {
    // Of the ten remainders, 0 to 7 give grass, 8 a block and 9 a flower.
    const int r = RuntimeRand() % 10;
    cell = r < 8 ? kGrassCell : (r == 8 ? kBlockCell : kFlowerCell);
  }
  g_mapVertexCount =
      BuildMapMesh(g_mapCells, kMapCellCount, kMapSide, g_mapVertices, kMapVertexCapacity);
  g_worldPending = false;
}

}  // namespace

void DrawWorld() {
  if (g_worldPending) BuildWorld();

  g_device->SetTexture(0, g_tileTexture);
  g_device->SetFVF(kMapVertexFvf);
  // Three records make a triangle, so a block's 30 records count as 10.
  g_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(g_mapVertexCount / 3),
                            g_mapVertices, sizeof(MapVertex));
  DrawSprites();
}

// Clearing each pointer makes a repeated call harmless. g_worldPending is left alone, so drawing
// again does not reload the textures.
void ReleaseWorldTextures() {
  if (g_tileTexture != nullptr) {
    g_tileTexture->Release();
    g_tileTexture = nullptr;
  }
  if (g_charaTexture != nullptr) {
    g_charaTexture->Release();
    g_charaTexture = nullptr;
  }
}
