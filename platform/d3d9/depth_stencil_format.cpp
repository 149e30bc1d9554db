#include "d3d9/depth_stencil_format.h"

#include "text/decimal_text.h"

namespace pelto::d3d9 {

bool DepthStencilStorageFor(D3DFORMAT format, DepthStencilStorage* storage, std::string* why) {
  switch (format) {
    case D3DFMT_D16:
      *storage = {GL_DEPTH_COMPONENT16, 0};
      return true;
    case D3DFMT_D24X8:
      *storage = {GL_DEPTH_COMPONENT24, 0};
      return true;
    case D3DFMT_D32:
      // GL_DEPTH_COMPONENT32 is not among GL 3.3's required renderbuffer
      // formats (a driver may give it 24 bits) and WebGL 2 has none; the
      // 32-bit float format holds no more than 24 bits of precision near
      // the far plane, where most depths lie. So D32 is not offered, as on
      // much Direct3D hardware, and programs take D24X8 or D24S8.
      *why =
          "depth format D3DFMT_D32 (71) is not available: GL promises no 32-bit fixed-point "
          "depth buffer (D24X8 and D24S8 have 24 bits)";
      return false;
    case D3DFMT_D24S8:
      *storage = {GL_DEPTH24_STENCIL8, 8};
      return true;
    case D3DFMT_D15S1:
      *why =
          "depth format D3DFMT_D15S1 (73) is not available: GL has no 1-bit stencil beside a "
          "depth buffer (D24S8 has an 8-bit stencil)";
      return false;
    case D3DFMT_D24X4S4:
      *why =
          "depth format D3DFMT_D24X4S4 (79) is not available: GL has no 4-bit stencil (D24S8 "
          "has an 8-bit stencil)";
      return false;
    default:
      *why = "depth format " + platform::DecimalText(format) +
             " is not available (D16, D24X8 and D24S8 are)";
      return false;
  }
}

}  // namespace pelto::d3d9
