/*
 * Turns two opposite corners and an atlas tile index into textured triangles. BuildBlock works out
 * the tile's horizontal texture range once, then emits a single quad if the corners agree on an
 * axis, or five box faces if they don't. WriteQuad expands each face into six records and depends
 * on the corner order in Quad for both winding and texture direction.
 */
#include "world/block.h"

#include <d3dx9.h>

namespace {

// The atlas holds 32 x 32 tiles in 36-texel cells along the top of a
// 512 x 64 image, each with a two-texel border.
constexpr float kTileTop = 0.03125f;     // 2 / 64
constexpr float kTileBottom = 0.53125f;  // 34 / 64
constexpr float kTileWidth = 0.0625f;    // 32 / 512

// Corners are named as seen from the side the normal points to; exchanging left and right would
// reverse the winding and mirror the tile.
struct Quad {
  D3DVECTOR a, b, c, d;  // top-left, top-right, bottom-left, bottom-right
  D3DVECTOR normal;
};

MapVertex Record(const D3DVECTOR& position, const D3DVECTOR& normal, float tu, float tv) {
  return MapVertex{position, normal, tu, tv};
}

// Two clockwise triangles A-B-C and C-B-D.
MapVertex* WriteQuad(const Quad& q, float u0, float u1, MapVertex* out) {
  *out++ = Record(q.a, q.normal, u0, kTileTop);
  *out++ = Record(q.b, q.normal, u1, kTileTop);
  *out++ = Record(q.c, q.normal, u0, kTileBottom);
  *out++ = Record(q.c, q.normal, u0, kTileBottom);
  *out++ = Record(q.b, q.normal, u1, kTileTop);
  *out++ = Record(q.d, q.normal, u1, kTileBottom);
  return out;
}

D3DVECTOR Unit(float x, float y, float z) {
  D3DXVECTOR3 v(x, y, z);
  D3DXVec3Normalize(&v, &v);
  return v;
}

}  // namespace

int BuildBlock(float x0, float y0, float z0, float x1, float y1, float z1, int tile,
               MapVertex* out) {
  // Widened so that no tile index can overflow; exact in float for 0..65535.
  const float u0 = static_cast<float>(static_cast<long long>(tile) * 36 + 2) * (1.0f / 512.0f);
  // Tile 4 starts at texel 4 * 36 + 2 = 146, so u runs from 146 / 512 to 178 / 512, leaving out
  // the border.
  const float u1 = u0 + kTileWidth;

  // The first matching axis wins, and the early returns leave only boxes with three differing
  // extents for the code below.
  if (x0 == x1) {
    WriteQuad({{x0, y1, z0}, {x0, y1, z1}, {x0, y0, z0}, {x0, y0, z1}, {1, 0, 0}}, u0, u1, out);
    return kQuadVertexCount;
  }
  if (y0 == y1) {
    WriteQuad({{x0, y0, z1}, {x1, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {0, 1, 0}}, u0, u1, out);
    return kQuadVertexCount;
  }
  if (z0 == z1) {
    WriteQuad({{x0, y1, z0}, {x1, y1, z0}, {x0, y0, z0}, {x1, y0, z0}, {0, 0, -1}}, u0, u1, out);
    return kQuadVertexCount;
  }

  // Normals come from corner differences, so they point out of the box even if a pair of corners
  // is given in descending order. There is no bottom face.
  const Quad faces[] = {
      {{x0, y1, z0}, {x1, y1, z0}, {x0, y0, z0}, {x1, y0, z0}, Unit(0, 0, z0 - z1)},
      {{x0, y1, z1}, {x0, y1, z0}, {x0, y0, z1}, {x0, y0, z0}, Unit(x0 - x1, 0, 0)},
      {{x1, y1, z1}, {x0, y1, z1}, {x1, y0, z1}, {x0, y0, z1}, Unit(0, 0, z1 - z0)},
      {{x1, y1, z0}, {x1, y1, z1}, {x1, y0, z0}, {x1, y0, z1}, Unit(x1 - x0, 0, 0)},
      {{x0, y1, z1}, {x1, y1, z1}, {x0, y1, z0}, {x1, y1, z0}, Unit(0, y1 - y0, 0)},
  };
  for (const Quad& face : faces) out = WriteQuad(face, u0, u1, out);
  return kBlockVertexCount;
}
