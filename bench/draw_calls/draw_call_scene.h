// The draw-call benchmark's scene, the same for both of its programs: a
// grid of small textured boxes, all from one static vertex buffer and one
// index buffer, each drawn with a call of its own, and between the draws a
// texture (two alternate), a render state (culling, on for two boxes in
// three) and a transform (the box's world matrix) change.
#ifndef PELTO_BENCH_DRAW_CALLS_DRAW_CALL_SCENE_H_
#define PELTO_BENCH_DRAW_CALLS_DRAW_CALL_SCENE_H_

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace pelto::draw_calls {

constexpr int kWidth = 624;
constexpr int kHeight = 441;
constexpr int kTextureSize = 8;

// Position and one texture coordinate pair (D3DFVF_XYZ | D3DFVF_TEX1).
struct BoxVertex {
  float x, y, z;
  float u, v;
};
constexpr DWORD kBoxFvf = D3DFVF_XYZ | D3DFVF_TEX1;

struct Scene {
  std::vector<BoxVertex> vertices;     // one box: 24 vertices
  std::vector<std::uint16_t> indices;  // 36: 12 triangles
  std::vector<D3DMATRIX> worlds;       // one a draw
  D3DMATRIX view{};
  D3DMATRIX projection{};
  std::vector<DWORD> textures[2];  // A8R8G8B8 texels, rows from the top
};

// The scene of `draws` boxes.
Scene MakeScene(int draws);

// Draw i's texture (0 or 1) and whether it is culled.
inline int TextureOf(int draw) { return draw % 2; }
inline bool CulledAt(int draw) { return draw % 3 != 0; }

// The fraction of pixels of an 8-bit RGB frame that are not the clear
// colour (black), to show the two programs drew alike.
double Coverage(const std::vector<std::uint8_t>& rgb);

}  // namespace pelto::draw_calls

#endif  // PELTO_BENCH_DRAW_CALLS_DRAW_CALL_SCENE_H_
