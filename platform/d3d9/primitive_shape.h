// How many vertices each Direct3D primitive type reads, and its GL mode;
// the limits every draw call checks its counts against.
#ifndef PELTO_PLATFORM_D3D9_PRIMITIVE_SHAPE_H_
#define PELTO_PLATFORM_D3D9_PRIMITIVE_SHAPE_H_

#include <d3d9.h>

#include "gl/gl_api.h"

namespace pelto::d3d9 {

// Direct3D's limit on primitives per call (D3DCAPS9::MaxPrimitiveCount of
// common hardware). Larger counts are refused rather than read.
constexpr UINT kMaxPrimitiveCount = 0xFFFFF;
// The widest vertex a format can describe is 164 bytes; strides far past
// that are caller errors, refused before they multiply into huge reads.
constexpr UINT kMaxStride = 1024;

struct PrimitiveShape {
  GLenum mode;
  UINT vertices_per_primitive;
  UINT extra_vertices;

  // The vertices (or indices) `count` primitives read.
  UINT VerticesFor(UINT count) const { return count * vertices_per_primitive + extra_vertices; }
};

// False for a type Direct3D does not have.
inline bool Shape(D3DPRIMITIVETYPE type, PrimitiveShape* shape) {
  switch (type) {
    case D3DPT_POINTLIST:
      *shape = {GL_POINTS, 1, 0};
      return true;
    case D3DPT_LINELIST:
      *shape = {GL_LINES, 2, 0};
      return true;
    case D3DPT_LINESTRIP:
      *shape = {GL_LINE_STRIP, 1, 1};
      return true;
    case D3DPT_TRIANGLELIST:
      *shape = {GL_TRIANGLES, 3, 0};
      return true;
    case D3DPT_TRIANGLESTRIP:
      *shape = {GL_TRIANGLE_STRIP, 1, 2};
      return true;
    case D3DPT_TRIANGLEFAN:
      *shape = {GL_TRIANGLE_FAN, 1, 2};
      return true;
    default:
      return false;
  }
}

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_PRIMITIVE_SHAPE_H_
