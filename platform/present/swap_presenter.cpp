// Blit and swap: each frame is copied to the surface's drawable, stretched
// to its size now, and the drawable swapped. A minimised window's frames
// are not shown.
#include <memory>

#include "present/presenter.h"
#include "present/single_target_presenter.h"

namespace pelto::present {
namespace {

class SwapPresenter final : public SingleTargetPresenter {
 public:
  // The swap interval is the run's to set: it decides what paces presents.
  explicit SwapPresenter(gl::GlContext& context) : SingleTargetPresenter(context) {}

  void Present(const FrameInfo& frame) override {
    if (frame.minimized) return;
    platform::GlSurface& surface = context_.surface();
    int drawable_width = 0;
    int drawable_height = 0;
    surface.GetDrawableSize(&drawable_width, &drawable_height);
    if (drawable_width > 0 && drawable_height > 0) {
      gl::GlStateCache& cache = context_.cache();
      cache.BindReadFramebuffer(target_.framebuffer);
      cache.BindDrawFramebuffer(0);
      cache.SetScissor({0, 0, drawable_width, drawable_height});
      cache.SetColorMask(0xF);
      // Turned upright: the back buffer's first row is the top, the
      // window's is the bottom. At the same size each pixel lands on a
      // pixel centre, where nearest and linear filtering agree and nearest
      // costs less.
      const bool same_size = drawable_width == shape_.width && drawable_height == shape_.height;
      GL_CALL(glBlitFramebuffer(0, 0, shape_.width, shape_.height, 0, drawable_height,
                                drawable_width, 0, GL_COLOR_BUFFER_BIT,
                                same_size ? GL_NEAREST : GL_LINEAR));
      cache.BindDrawFramebuffer(target_.framebuffer);
    }
    surface.Swap();
  }
};

}  // namespace

std::unique_ptr<Presenter> MakeSwapPresenter(gl::GlContext& context) {
  return std::make_unique<SwapPresenter>(context);
}

}  // namespace pelto::present
