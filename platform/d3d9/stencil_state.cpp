#include "d3d9/stencil_state.h"

namespace pelto::d3d9 {
namespace {

GLenum StencilFunc(DWORD func) {
  // D3DCMP_NEVER..D3DCMP_ALWAYS run in GL's order from GL_NEVER, and both
  // compare (reference & mask) with (stored & mask) in that order.
  if (func < D3DCMP_NEVER || func > D3DCMP_ALWAYS) return GL_ALWAYS;
  return GL_NEVER + (func - D3DCMP_NEVER);
}

gl::StencilFace Face(DWORD func, DWORD fail, DWORD depth_fail, DWORD pass) {
  return {StencilFunc(func), StencilOp(fail), StencilOp(depth_fail), StencilOp(pass)};
}

}  // namespace

GLenum StencilOp(DWORD op) {
  switch (op) {
    case D3DSTENCILOP_ZERO:
      return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
      return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT:
      return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
      return GL_DECR;
    case D3DSTENCILOP_INVERT:
      return GL_INVERT;
    case D3DSTENCILOP_INCR:
      return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
      return GL_DECR_WRAP;
    case D3DSTENCILOP_KEEP:
    default:
      return GL_KEEP;
  }
}

gl::StencilState StencilStateFor(const std::array<DWORD, kRenderStateCount>& r, int stencil_bits) {
  gl::StencilState s;
  s.test = stencil_bits > 0 && r[D3DRS_STENCILENABLE] != FALSE;
  if (!s.test) return s;
  const GLuint all = (1u << stencil_bits) - 1u;
  s.front =
      Face(r[D3DRS_STENCILFUNC], r[D3DRS_STENCILFAIL], r[D3DRS_STENCILZFAIL], r[D3DRS_STENCILPASS]);
  s.back = r[D3DRS_TWOSIDEDSTENCILMODE] != FALSE
               ? Face(r[D3DRS_CCW_STENCILFUNC], r[D3DRS_CCW_STENCILFAIL], r[D3DRS_CCW_STENCILZFAIL],
                      r[D3DRS_CCW_STENCILPASS])
               : s.front;
  // Only the buffer's bits take part; GL would clamp a larger reference
  // where Direct3D reads its low bits.
  s.ref = static_cast<GLint>(r[D3DRS_STENCILREF] & all);
  s.mask = r[D3DRS_STENCILMASK] & all;
  s.write_mask = r[D3DRS_STENCILWRITEMASK] & all;
  return s;
}

}  // namespace pelto::d3d9
