// A GL 3.3 core context that the Direct3D device draws with, and the place
// its frames go. The window system provides one per window: an SDL window's
// drawable, or (headless) an EGL surfaceless context whose frames stay in the
// device's own framebuffer. A window that takes its frames as pixels instead
// is a surface that is also a PixelSink (present/pixel_sink.h).
#ifndef PELTO_PLATFORM_GL_GL_SURFACE_H_
#define PELTO_PLATFORM_GL_GL_SURFACE_H_

#include <memory>
#include <string>

namespace pelto::platform {

class GlSurface {
 public:
  virtual ~GlSurface() = default;

  // Makes the context current on the calling thread.
  virtual bool MakeCurrent() = 0;

  // True when frames have no window to go to (headless).
  virtual bool IsHeadless() const = 0;

  // Size in pixels of the window's drawable now (it changes when the user
  // resizes the window); the headless surface reports the client size.
  virtual void GetDrawableSize(int* width, int* height) const = 0;

  // Shows what was drawn to the default framebuffer (swap); nothing headless.
  virtual void Swap() = 0;

  // Asks for one swap per display refresh (true) or none (false), on this
  // surface's context. Returns whether each Swap now waits for the display:
  // only for `vsync`, and only where the request was accepted by a driver
  // known to honour it. A surface that shows frames as they arrive, a
  // refused interval or a driver that accepts one without waiting (a
  // software rasterizer) returns false, and the run paces by sleeping.
  virtual bool SetSwapInterval(bool vsync) = 0;

  // Display refresh in Hz, or 0 when unknown.
  virtual int RefreshRateHz() const = 0;

  // A second context sharing this one's objects, for another thread; not
  // current anywhere. Null (with *error) where the surface cannot make one.
  virtual std::unique_ptr<GlSurface> CreateSharedContext(std::string* error) {
    *error = "this surface makes no shared contexts";
    return nullptr;
  }
};

// A GL 3.3 core context with no window at all (EGL, surfaceless), current
// on the calling thread unless `make_current` is false.
std::unique_ptr<GlSurface> CreateSurfacelessGlSurface(int width, int height, std::string* error,
                                                      bool make_current = true);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_GL_GL_SURFACE_H_
