// The part the swap and headless presenters share: one colour target that
// every frame is drawn into and read back from, in the format asked for
// (X8R8G8B8 as GL_RGB8, which takes the software driver less memory; in the
// browser as GL_RGBA8 with alpha kept at 1, since a browser's copy of an RGB8
// buffer to the canvas can cost more than the frame).
#ifndef PELTO_PLATFORM_PRESENT_SINGLE_TARGET_PRESENTER_H_
#define PELTO_PLATFORM_PRESENT_SINGLE_TARGET_PRESENTER_H_

#include <memory>
#include <string>

#include "present/colour_target.h"
#include "present/presenter.h"

namespace pelto::present {

class SingleTargetPresenter : public Presenter {
#ifdef __EMSCRIPTEN__
  static constexpr bool kRgbAsRgba = true;
#else
  static constexpr bool kRgbAsRgba = false;
#endif

 public:
  explicit SingleTargetPresenter(gl::GlContext& context) : Presenter(context) {}
  ~SingleTargetPresenter() override {
    if (context_.MakeCurrent()) DeleteColourTarget(context_.cache(), &target_);
  }

  bool Init(const BackBufferShape& shape, std::string* why) override {
    shape_ = shape;
    return MakeColourTarget(context_.cache(), shape.alpha || kRgbAsRgba ? GL_RGBA8 : GL_RGB8,
                            shape.width, shape.height, shape.depth_buffer, shape.depth_has_stencil,
                            &target_, why);
  }
  GLuint draw_framebuffer() const override { return target_.framebuffer; }
  bool stores_unused_alpha() const override { return kRgbAsRgba && !shape_.alpha; }
  void BindLastFrameForReading() override {
    context_.cache().BindReadFramebuffer(target_.framebuffer);
  }

 protected:
  ColourTarget target_;
};

// Blit to the surface's drawable and swap, at the swap interval the run set
// on the surface.
std::unique_ptr<Presenter> MakeSwapPresenter(gl::GlContext& context);

// No window: fence each frame, at most two in flight.
std::unique_ptr<Presenter> MakeHeadlessPresenter(gl::GlContext& context);

}  // namespace pelto::present

#endif  // PELTO_PLATFORM_PRESENT_SINGLE_TARGET_PRESENTER_H_
