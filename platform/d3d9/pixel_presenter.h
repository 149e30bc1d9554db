// Presents to a window that takes its frames as pixels (PixelSink): each
// frame is read out of the device's colour buffer into the window's next
// image and shown.
//
// Paced (one frame a refresh), the read happens at once on the device
// thread. Unpaced, a reader thread does it: the device draws the next frame
// into another colour buffer while the driver finishes this one and the
// reader copies it out, as a swap chain would let it. Three colour buffers
// share the one depth buffer: one being drawn and up to two being read.
// Frames are shown in order, never more than two behind.
#ifndef PELTO_PLATFORM_D3D9_PIXEL_PRESENTER_H_
#define PELTO_PLATFORM_D3D9_PIXEL_PRESENTER_H_

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "d3d9/frame_reader.h"
#include "gl/gl_context.h"

namespace pelto::d3d9 {

class PixelPresenter {
 public:
  struct BackBuffer {
    GLuint framebuffer = 0;   // the device draws here
    GLuint color_buffer = 0;  // attached to it at the start
    GLenum color_format = 0;  // of the colour buffer
    GLsizei width = 0;
    GLsizei height = 0;
  };

  PixelPresenter(GlContext& context, platform::PixelSink& sink, const BackBuffer& back_buffer,
                 bool paced);
  ~PixelPresenter();  // shows the frames still being read, then deletes its buffers
  PixelPresenter(const PixelPresenter&) = delete;
  PixelPresenter& operator=(const PixelPresenter&) = delete;

  // Shows what the framebuffer holds, stretched to the drawable where the
  // sizes differ. The framebuffer may draw into another colour buffer after.
  void Present(int drawable_width, int drawable_height);

  // Binds the frame presented last for reading (GL_READ_FRAMEBUFFER), once
  // no read of it or any other frame is going on.
  void BindLastFrameForReading();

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
  void DrawInto(int buffer);

  GlContext& context_;
  platform::PixelSink& sink_;
  BackBuffer back_;
  bool paced_;
  std::array<GLuint, platform::PixelSink::kFramesInHand> buffers_{};
  int current_ = 0;    // the buffer the framebuffer draws into
  int presented_ = 0;  // the buffer holding the frame presented last
  bool first_shown_ = false;
  bool reader_tried_ = false;
  std::unique_ptr<FrameReader> reader_;
  std::deque<Pending> pending_;    // being read, oldest first
  GLuint read_framebuffer_ = 0;    // for the frame presented last
  GLuint scaled_framebuffer_ = 0;  // a stretched frame, at the drawable's size
  GLuint scaled_buffer_ = 0;
  int scaled_width_ = 0;
  int scaled_height_ = 0;
};

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_PIXEL_PRESENTER_H_
