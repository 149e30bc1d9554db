// Presents to a window that takes its frames as pixels (PixelSink): each
// frame is read out of its colour buffer into the window's next image and
// shown.
//
// Paced (one frame a refresh), the read happens at once on the device
// thread. Unpaced, a reader thread does it: the device draws the next frame
// into another colour buffer while the driver finishes this one and the
// reader copies it out, as a swap chain would let it. Three colour buffers,
// each with a framebuffer of its own that shares the device's depth buffer:
// one being drawn and up to two being read. Frames are shown in order,
// never more than two behind. The colour buffers store four bytes a pixel
// whatever the format, the layout they read out fastest from.
#ifndef PELTO_PLATFORM_PRESENT_PIXEL_PRESENTER_H_
#define PELTO_PLATFORM_PRESENT_PIXEL_PRESENTER_H_

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "present/colour_target.h"
#include "present/frame_reader.h"
#include "present/presenter.h"
#include "gl/gl_context.h"
#include "present/pixel_sink.h"

namespace pelto::present {

class PixelPresenter final : public Presenter {
 public:
  PixelPresenter(gl::GlContext& context, platform::PixelSink& sink, bool paced);
  ~PixelPresenter() override;  // shows the frames still being read, then deletes its buffers

  bool Init(const BackBufferShape& shape, std::string* why) override;
  GLuint draw_framebuffer() const override { return targets_[current_].framebuffer; }
  bool stores_unused_alpha() const override { return !shape_.alpha; }

  // Shows the frame, stretched to the drawable where the sizes differ; a
  // minimised window's frame is kept but not shown. The next frame may be
  // drawn into another colour buffer.
  void Present(const FrameInfo& frame) override;

  // Binds the frame presented last for reading, once no read of it or any
  // other frame is going on.
  void BindLastFrameForReading() override;

 private:
  struct Pending {
    std::uint64_t job = 0;
    int buffer = 0;
    platform::PixelSink::Frame frame;
  };

  bool StartReader();
  void PresentNow(int drawable_width, int drawable_height);
  void QueueRead();
  void ShowFinished(std::size_t keep_at_most);
  void ShowAll();
  bool InUse(int buffer) const;

  platform::PixelSink& sink_;
  bool paced_;
  std::array<ColourTarget, platform::PixelSink::kFramesInHand> targets_{};
  int current_ = 0;    // the buffer the next frame is drawn into
  int presented_ = 0;  // the buffer holding the frame presented last
  bool first_shown_ = false;
  bool reader_tried_ = false;
  std::unique_ptr<FrameReader> reader_;
  std::deque<Pending> pending_;  // being read, oldest first
  ColourTarget scaled_;          // a stretched frame, at the drawable's size
  int scaled_width_ = 0;
  int scaled_height_ = 0;
};

}  // namespace pelto::present

#endif  // PELTO_PLATFORM_PRESENT_PIXEL_PRESENTER_H_
