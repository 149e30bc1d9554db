// The frame: Clear, BeginScene/EndScene, Present.
#include <algorithm>

#include "d3d9/device.h"

namespace pelto::d3d9 {

HRESULT Device::Clear(DWORD count, CONST D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
  constexpr DWORD kKnownFlags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
  if ((count == 0) != (rects == nullptr)) return D3DERR_INVALIDCALL;
  if (flags == 0 || (flags & ~kKnownFlags) != 0) return D3DERR_INVALIDCALL;
  // Without a depth buffer there is no depth, and without its stencil bits no stencil.
  if (((flags & D3DCLEAR_ZBUFFER) && !has_depth_) ||
      ((flags & D3DCLEAR_STENCIL) && stencil_bits_ == 0)) {
    return D3DERR_INVALIDCALL;
  }
  if ((flags & D3DCLEAR_ZBUFFER) && !(z >= 0.0f && z <= 1.0f)) return D3DERR_INVALIDCALL;
  if (DrawsNothing()) return D3D_OK;
  if (!context_->MakeCurrent()) return D3DERR_DEVICELOST;

  gl::GlStateCache& cache = context_->cache();
  cache.BindDrawFramebuffer(framebuffer_);
  GLbitfield bits = 0;
  if (flags & D3DCLEAR_TARGET) {
    bits |= GL_COLOR_BUFFER_BIT;
    // Every channel, so that the driver can clear whole tiles (a masked
    // clear is drawn as a quad); alpha without a place in the format is
    // cleared to the 1 it always holds.
    cache.SetColorMask(0xF);
    cache.SetClearColor({static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(color & 0xFF) / 255.0f,
                         opaque_alpha_ ? 1.0f : static_cast<float>(color >> 24) / 255.0f});
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    bits |= GL_DEPTH_BUFFER_BIT;
    cache.SetDepthWrite(true);
    cache.SetClearDepth(z);
  }
  if (flags & D3DCLEAR_STENCIL) {
    // Every bit, whatever D3DRS_STENCILWRITEMASK says, as for depth and colour.
    bits |= GL_STENCIL_BUFFER_BIT;
    cache.SetStencilWriteMask(~0u);
    cache.SetClearStencil(static_cast<GLint>(stencil & ((1u << stencil_bits_) - 1u)));
  }

  // Rectangles are clipped to the viewport; none means the whole viewport.
  const D3DVIEWPORT9& v = state_.viewport;
  const LONG vx1 = static_cast<LONG>(v.X);
  const LONG vy1 = static_cast<LONG>(v.Y);
  const LONG vx2 = static_cast<LONG>(v.X + v.Width);
  const LONG vy2 = static_cast<LONG>(v.Y + v.Height);
  auto clear_rect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
    x1 = std::max(x1, vx1);
    y1 = std::max(y1, vy1);
    x2 = std::min(x2, vx2);
    y2 = std::min(y2, vy2);
    if (x1 >= x2 || y1 >= y2) return;
    // Rows are stored top-down, so Direct3D's rectangle is GL's as it is.
    cache.SetScissor({x1, y1, x2 - x1, y2 - y1});
    GL_CALL(glClear(bits));
  };
  if (count == 0) {
    clear_rect(vx1, vy1, vx2, vy2);
  } else {
    for (DWORD i = 0; i < count; ++i)
      clear_rect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
  }
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  if (in_scene_) return D3DERR_INVALIDCALL;
  in_scene_ = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  if (!in_scene_) return D3DERR_INVALIDCALL;
  in_scene_ = false;
  return D3D_OK;
}

HRESULT Device::Present(CONST RECT* source, CONST RECT* dest, HWND override_window,
                        CONST void* dirty_region) {
  // Partial presents and presenting into another window are not supported.
  if (source != nullptr || dest != nullptr || dirty_region != nullptr) return D3DERR_INVALIDCALL;
  if (override_window != nullptr && override_window != params_.hDeviceWindow) {
    return D3DERR_INVALIDCALL;
  }
  if (!context_->MakeCurrent()) return D3DERR_DEVICELOST;
  if (!presented_) {
    platform::MarkStartupPhase("first_draw");  // the first frame's drawing is submitted
    presented_ = true;
  }
  // A minimised window's frame is one nobody sees: the presenter need not
  // show it, and unless a screenshot needs them the frames drawn while it
  // stays minimised are skipped.
  const bool minimized = params_.hDeviceWindow != nullptr && IsIconic(params_.hDeviceWindow);
  presenter_->Present(present::FrameInfo{minimized});
  if constexpr (gl::kDialect.deferred_program_checks) CheckStartedPrograms(false);
  framebuffer_ = presenter_->draw_framebuffer();
  skip_drawing_ = minimized && !options_.draw_while_minimized;
  platform::TheRun().FramePresented(*presenter_, minimized);
  return D3D_OK;
}

}  // namespace pelto::d3d9
