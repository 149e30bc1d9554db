// Headless: no swap hands the frame to the driver and holds the caller
// back, so each frame is submitted at once and the caller waits for the
// frame before the last one. At most two frames run ahead of the driver, as
// a swap chain would allow, so a fast caller cannot queue work (and memory)
// without bound.
#include <cstddef>
#include <deque>
#include <memory>

#include "present/presenter.h"
#include "present/single_target_presenter.h"

namespace pelto::present {
namespace {

constexpr std::size_t kFramesInFlight = 2;

class HeadlessPresenter final : public SingleTargetPresenter {
 public:
  using SingleTargetPresenter::SingleTargetPresenter;
  ~HeadlessPresenter() override {
    if (!context_.MakeCurrent()) return;
    for (GLsync fence : in_flight_) GL_CALL(glDeleteSync(fence));
  }

  void Present(const FrameInfo&) override {
    in_flight_.push_back(GL_CALL(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)));
    GL_CALL(glFlush());
    if (in_flight_.size() > kFramesInFlight) {
      GLsync oldest = in_flight_.front();
      in_flight_.pop_front();
      GL_CALL(glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, ~GLuint64{0}));
      GL_CALL(glDeleteSync(oldest));
    }
  }

 private:
  std::deque<GLsync> in_flight_;  // fences of frames maybe not drawn yet
};

}  // namespace

std::unique_ptr<Presenter> MakeHeadlessPresenter(gl::GlContext& context) {
  return std::make_unique<HeadlessPresenter>(context);
}

}  // namespace pelto::present
