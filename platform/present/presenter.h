// Where a device's finished frames go. The presenter owns the back buffer's
// colour storage and the framebuffers that draw into it (the device's depth
// buffer attached to each); the device draws each frame into the
// framebuffer it names and hands the frame over with Present. Three kinds,
// chosen when the device is made (host/present_choice.h): blit and swap to the
// surface's drawable, copy out as pixels to the surface's PixelSink, or
// headless.
#ifndef PELTO_PLATFORM_PRESENT_PRESENTER_H_
#define PELTO_PLATFORM_PRESENT_PRESENTER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gl/gl_api.h"
#include "gl/gl_context.h"
#include "gl/gl_surface.h"
#include "host/frame_source.h"
#include "host/present_choice.h"

namespace pelto::present {

// The back buffer the device asks for: its size, whether its format has
// alpha, and the depth buffer drawn with it.
struct BackBufferShape {
  GLsizei width = 0;
  GLsizei height = 0;
  bool alpha = false;              // the format has alpha of its own (A8R8G8B8)
  GLuint depth_buffer = 0;         // attached to every framebuffer; 0 for none
  bool depth_has_stencil = false;  // its format has stencil bits: attached as both
};

// What the device knows of a frame as it hands it over.
struct FrameInfo {
  bool minimized = false;  // the window is minimised: nobody can see the frame
};

// Each presenter is also where the frame it presented last is read from
// (FrameSource): a screenshot reads it here, as the run observes presented
// frames, not back through the device.
class Presenter : public platform::FrameSource {
 public:
  explicit Presenter(gl::GlContext& context) : context_(context) {}
  // Deletes what the presenter made (the device's context is current).
  virtual ~Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Makes the colour storage, black with alpha 1, and the framebuffer of
  // the first frame. False, with *why, when the driver cannot.
  virtual bool Init(const BackBufferShape& shape, std::string* why) = 0;

  // The framebuffer the device draws the next frame into; it changes only
  // in Present.
  virtual GLuint draw_framebuffer() const = 0;

  // True when the colour storage has alpha that the format has not: draws
  // then leave alpha alone, so that it stays the 1 it was cleared to.
  virtual bool stores_unused_alpha() const = 0;

  // Hands over the frame drawn into draw_framebuffer().
  virtual void Present(const FrameInfo& frame) = 0;

  // Binds the frame presented last for reading (GL_READ_FRAMEBUFFER).
  virtual void BindLastFrameForReading() = 0;

  // The frame presented last (before the first Present: the cleared back
  // buffer) as 8-bit RGB rows from the top, at the back buffer's size.
  bool ReadRgb(std::vector<std::uint8_t>* rgb, int* width, int* height) final;

 protected:
  gl::GlContext& context_;
  BackBufferShape shape_;  // set by Init
};

// The path `surface` offers: copy-out where it has a PixelSink, headless
// where it has no window, else swap. The run decides with it, once for each
// device (Run::PresentOptionsFor).
platform::PresentPath PresentPathOffered(platform::GlSurface& surface);

// The presenter for `options.path` on `context`'s surface. Null (with *why)
// where the path cannot be had: copy-out needs the surface's PixelSink and
// is not built for the browser.
std::unique_ptr<Presenter> MakePresenter(const platform::PresentOptions& options,
                                         gl::GlContext& context, std::string* why);

}  // namespace pelto::present

#endif  // PELTO_PLATFORM_PRESENT_PRESENTER_H_
