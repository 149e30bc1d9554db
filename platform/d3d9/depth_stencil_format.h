// The depth-stencil formats a device can be made with, and what GL storage
// gives each: D16, D24X8 and D24S8. Formats whose bits GL cannot give as
// Direct3D describes them are refused with the reason: D32 (GL promises no
// 32-bit fixed-point depth), D15S1 (GL has no 1-bit stencil beside a depth
// buffer), D24X4S4 (no 4-bit stencil: its
// INCRSAT would saturate at 255, not 15), the lockable and floating-point
// formats (a depth buffer here can be neither locked nor read).
#ifndef PELTO_PLATFORM_D3D9_DEPTH_STENCIL_FORMAT_H_
#define PELTO_PLATFORM_D3D9_DEPTH_STENCIL_FORMAT_H_

#include <d3d9.h>

#include <string>

#include "gl/gl_api.h"

namespace pelto::d3d9 {

struct DepthStencilStorage {
  GLenum gl_format = 0;  // the renderbuffer's internal format
  int stencil_bits = 0;  // 0: no stencil
};

// The storage of `format`, or false with *why (one line naming the format)
// when the device cannot give it.
bool DepthStencilStorageFor(D3DFORMAT format, DepthStencilStorage* storage, std::string* why);

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_DEPTH_STENCIL_FORMAT_H_
