// Frames shown in an X window as images: in shared memory (MIT-SHM) where
// the server offers it, which the server copies from directly, else plain
// images sent over the connection with XPutImage. Only for windows whose
// visual stores a pixel as the 4 bytes blue, green, red, unused: the bytes
// a frame is read back as, with no conversion on the way.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_X11_WINDOW_IMAGE_H_
#define PELTO_PLATFORM_BACKENDS_SDL_X11_WINDOW_IMAGE_H_

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <array>
#include <memory>
#include <string>

#include "present/pixel_sink.h"

namespace pelto::platform::x11 {

// Whether a visual keeps 24-bit colour as blue, green, red, unused bytes.
bool IsBgrxVisual(const XVisualInfo& visual, int bits_per_pixel);

class WindowImageSink final : public PixelSink {
 public:
  // Null, with *error, when the window's visual is not one the frames can
  // go to as they are.
  static std::unique_ptr<WindowImageSink> Create(Display* display, Window window,
                                                 std::string* error);
  ~WindowImageSink() override;
  WindowImageSink(const WindowImageSink&) = delete;
  WindowImageSink& operator=(const WindowImageSink&) = delete;

  bool BeginFrame(int width, int height, Frame* frame) override;
  void EndFrame(const Frame& frame) override;

 private:
  struct Image {
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool attached = false;
    unsigned long put_serial = 0;  // request that last showed it; 0 when none
  };

  WindowImageSink(Display* display, Window window, Visual* visual, int depth, bool use_shm);
  bool Allocate(Image* image, int width, int height);
  void Release(Image* image);
  void WaitUntilShown(const Image& image);

  Display* display_;
  const Window window_;
  Visual* visual_;
  int depth_;
  bool use_shm_;
  GC gc_ = nullptr;
  std::array<Image, kFramesInHand> images_{};
  int next_ = 0;
};

}  // namespace pelto::platform::x11

#endif  // PELTO_PLATFORM_BACKENDS_SDL_X11_WINDOW_IMAGE_H_
