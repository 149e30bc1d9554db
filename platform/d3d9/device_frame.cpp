// The frame: Clear, BeginScene/EndScene, Present, and reading the back
// buffer back.
#include <algorithm>

#include "d3d9/device.h"
#include "settings/settings.h"

namespace pelto::d3d9 {

HRESULT Device::Clear(DWORD count, CONST D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD) {
  constexpr DWORD kKnownFlags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
  if ((count == 0) != (rects == nullptr)) return D3DERR_INVALIDCALL;
  if (flags == 0 || (flags & ~kKnownFlags) != 0) return D3DERR_INVALIDCALL;
  // The depth buffer has no stencil bits, and without one there is no depth.
  if ((flags & D3DCLEAR_STENCIL) || ((flags & D3DCLEAR_ZBUFFER) && !has_depth_)) {
    return D3DERR_INVALIDCALL;
  }
  if ((flags & D3DCLEAR_ZBUFFER) && !(z >= 0.0f && z <= 1.0f)) return D3DERR_INVALIDCALL;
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

// A window that takes frames as pixels gets this one read into its next
// image; false where the surface has a drawable of its own (or none).
bool Device::PresentAsPixels(platform::GlSurface& surface) {
#ifdef PELTO_GL_ES
  (void)surface;
  return false;  // the browser's canvas shows what WebGL drew
#else
  platform::PixelSink* sink = surface.pixel_sink();
  if (sink == nullptr) return false;
  if (pixel_presenter_ == nullptr) {
    const PixelPresenter::BackBuffer back_buffer{framebuffer_, color_buffer_, color_format_,
                                                 static_cast<GLsizei>(width_),
                                                 static_cast<GLsizei>(height_)};
    pixel_presenter_ = std::make_unique<PixelPresenter>(
        *context_, *sink, back_buffer,
        platform::CurrentSettings().present == platform::PresentMode::kVsync);
  }
  int drawable_width = 0;
  int drawable_height = 0;
  surface.GetDrawableSize(&drawable_width, &drawable_height);
  pixel_presenter_->Present(drawable_width, drawable_height);
  return true;
#endif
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
  platform::GlSurface& surface = context_->surface();
  if (PresentAsPixels(surface)) {
    // shown by the window's images
  } else if (!surface.IsHeadless()) {
    int drawable_width = 0;
    int drawable_height = 0;
    surface.GetDrawableSize(&drawable_width, &drawable_height);
    if (drawable_width > 0 && drawable_height > 0) {
      gl::GlStateCache& cache = context_->cache();
      cache.BindReadFramebuffer(framebuffer_);
      cache.BindDrawFramebuffer(0);
      cache.SetScissor({0, 0, drawable_width, drawable_height});
      cache.SetColorMask(0xF);
      // Stretched to the drawable as it is now, and turned upright: the
      // back buffer's first row is the top, the window's is the bottom. At
      // the same size each pixel lands on a pixel centre, where nearest and
      // linear filtering agree and nearest costs less.
      const bool same_size = drawable_width == static_cast<int>(width_) &&
                             drawable_height == static_cast<int>(height_);
      GL_CALL(glBlitFramebuffer(0, 0, static_cast<GLint>(width_), static_cast<GLint>(height_), 0,
                                drawable_height, drawable_width, 0, GL_COLOR_BUFFER_BIT,
                                same_size ? GL_NEAREST : GL_LINEAR));
      cache.BindDrawFramebuffer(framebuffer_);
    }
    surface.Swap();
  } else {
    // No swap to hand the frame to the driver and hold the caller back:
    // submit it now and wait for the frame before the last one.
    frames_in_flight_.push_back(GL_CALL(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)));
    GL_CALL(glFlush());
    if (frames_in_flight_.size() > kFramesInFlight) {
      GLsync oldest = frames_in_flight_.front();
      frames_in_flight_.pop_front();
      GL_CALL(glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, ~GLuint64{0}));
      GL_CALL(glDeleteSync(oldest));
    }
  }
  platform::OnFramePresented(*this);
  return D3D_OK;
}

bool Device::ReadRgb(std::vector<std::uint8_t>* rgb, int* width, int* height) {
  if (rgb == nullptr || width == nullptr || height == nullptr) return false;
  if (!context_->MakeCurrent()) return false;
  const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
  rgb->resize(pixels * 3);
#ifndef PELTO_GL_ES
  if (pixel_presenter_ != nullptr) {
    pixel_presenter_->BindLastFrameForReading();
  } else {
    context_->cache().BindReadFramebuffer(framebuffer_);
  }
#else
  context_->cache().BindReadFramebuffer(framebuffer_);
#endif
#ifdef PELTO_GL_ES
  // ES reads RGBA bytes only.
  std::vector<std::uint8_t> rgba(pixels * 4);
  GL_CALL(glReadPixels(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_RGBA,
                       GL_UNSIGNED_BYTE, rgba.data()));
  for (std::size_t i = 0; i < pixels; ++i) {
    for (std::size_t c = 0; c < 3; ++c) (*rgb)[i * 3 + c] = rgba[i * 4 + c];
  }
#else
  GL_CALL(glReadPixels(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_RGB,
                       GL_UNSIGNED_BYTE, rgb->data()));
#endif
  *width = static_cast<int>(width_);
  *height = static_cast<int>(height_);
  return true;
}

}  // namespace pelto::d3d9
