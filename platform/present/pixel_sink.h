// The sink the copy-out presenter reads frames into; the backends implement
// it for their windows, whose GL surfaces are sinks as well.
#ifndef PELTO_PLATFORM_PRESENT_PIXEL_SINK_H_
#define PELTO_PLATFORM_PRESENT_PIXEL_SINK_H_

#include <cstdint>

#include "gl/gl_surface.h"

namespace pelto::platform {

// Where a window takes frames as pixels in memory, for a context that has
// no drawable of its own: images handed out in turn, each written and then
// shown. Rows run from the top, 4 bytes a pixel: blue, green, red, unused.
class PixelSink {
 public:
  // At most this many frames may be begun and not yet ended.
  static constexpr int kFramesInHand = 3;

  struct Frame {
    std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next
    int slot = 0;
  };

  virtual ~PixelSink() = default;

  // The next image, width x height, free to write (the display is done
  // with what it showed from it). False when no image can be had.
  virtual bool BeginFrame(int width, int height, Frame* frame) = 0;

  // Shows a frame begun earlier; frames are ended in the order begun.
  virtual void EndFrame(const Frame& frame) = 0;
};

// `surface` as the PixelSink it is, for a window that takes pixels; null
// for a swapped drawable and headless.
inline PixelSink* PixelSinkOf(GlSurface& surface) { return dynamic_cast<PixelSink*>(&surface); }

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_PRESENT_PIXEL_SINK_H_
