// The stencil test as GL state: D3DRS_STENCILENABLE, the function, the
// reference, the masks and the three operations, and with
// D3DRS_TWOSIDEDSTENCILMODE the D3DRS_CCW_* function and operations for
// counter-clockwise triangles. Direct3D's clockwise triangles are GL's
// front faces here (rows are stored top-down), so the clockwise states go
// to GL_FRONT; lines and points, front-facing in GL, take them too.
#ifndef PELTO_PLATFORM_D3D9_STENCIL_STATE_H_
#define PELTO_PLATFORM_D3D9_STENCIL_STATE_H_

#include "d3d9/device_state.h"
#include "gl/gl_state_cache.h"

namespace pelto::d3d9 {

// The test for `render` states on a depth buffer with `stencil_bits` bits
// (0: none, and the test is off).
gl::StencilState StencilStateFor(const std::array<DWORD, kRenderStateCount>& render,
                                 int stencil_bits);

// D3DSTENCILOP_* as GL's operation; an unknown value keeps.
GLenum StencilOp(DWORD op);

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_STENCIL_STATE_H_
