/*
 * Lends out pixel buffers from a small ring and shows each in the window once it has been filled.
 * Create checks the visual before it builds a sink. BeginFrame picks the next slot, reallocates it
 * if the size changed and waits until the server has finished with it; EndFrame queues the put and
 * notes its serial, which is what a later wait goes by. If shared memory fails once, Allocate
 * makes plain images from then on, so both kinds can be in the ring together and each image's
 * attached flag decides how it is sent.
 */
#include "backends/sdl/x11_window_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

#include "backends/sdl/x11_errors.h"

namespace pelto::platform::x11 {

bool IsBgrxVisual(const XVisualInfo& visual, int bits_per_pixel) {
  // DirectColor with these masks lays out pixels as TrueColor does.
  const bool direct = visual.c_class == TrueColor || visual.c_class == DirectColor;
  // Depth 24 alone is not enough, since a server may pack such pixels into 3 bytes. With these
  // masks 0x00123456 is red 0x12, green 0x34, blue 0x56, which in little-endian order lies in
  // memory as 56 34 12 00.
  return direct && visual.depth == 24 && bits_per_pixel == 32 && visual.red_mask == 0xFF0000 &&
         visual.green_mask == 0xFF00 && visual.blue_mask == 0xFF;
}

namespace {

// Gives 0 when the server lists no format for the depth, which IsBgrxVisual then rejects.
int BitsPerPixelForDepth(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats != nullptr) XFree(formats);
  return bits;
}

// A request's serial counts as processed once the server has answered a
// later one; Xlib notes the last it has seen.
bool Processed(Display* display, unsigned long serial) {
  // The signed difference keeps the order right when the serial counter wraps: last seen 7 against
  // serial 9 gives -2, not yet processed.
  return static_cast<long>(LastKnownRequestProcessed(display) - serial) >= 0;
}

}  // namespace

std::unique_ptr<WindowImageSink> WindowImageSink::Create(Display* display, Window window,
                                                         std::string* error) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) {
    *error = "cannot read the window's attributes";
    return nullptr;
  }
  // The attributes hold only an opaque Visual, so its class and masks are looked up by visual ID.
  XVisualInfo wanted{};
  wanted.visualid = XVisualIDFromVisual(attributes.visual);
  int count = 0;
  XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
  const bool usable = info != nullptr && count > 0 &&
                      IsBgrxVisual(info[0], BitsPerPixelForDepth(display, attributes.depth));
  if (info != nullptr) XFree(info);
  if (!usable) {
    *error = "the window's visual is not 24-bit colour stored as 32-bit pixels";
    return nullptr;
  }
  // A server on another machine cannot map our memory; XShmAttach then
  // fails, and plain images are used.
  const bool shm = XShmQueryExtension(display) == True;
  return std::unique_ptr<WindowImageSink>(
      new WindowImageSink(display, window, attributes.visual, attributes.depth, shm));
}

WindowImageSink::WindowImageSink(Display* display, Window window, Visual* visual, int depth,
                                 bool use_shm)
    : display_(display), window_(window), visual_(visual), depth_(depth), use_shm_(use_shm) {
  gc_ = XCreateGC(display_, window_, 0, nullptr);
}

// Uses the connection, so the display must still be open here.
WindowImageSink::~WindowImageSink() {
  for (Image& image : images_) Release(&image);
  if (gc_ != nullptr) XFreeGC(display_, gc_);
}

void WindowImageSink::WaitUntilShown(const Image& image) {
  // The round trip is made only if no later reply or event has already shown that the put was
  // processed.
  if (image.put_serial != 0 && !Processed(display_, image.put_serial)) XSync(display_, False);
}

void WindowImageSink::Release(Image* image) {
  if (image->image == nullptr) return;
  WaitUntilShown(*image);
  if (image->attached) {
    XShmDetach(display_, &image->shm);
    // The server must have handled the detach before the memory is unmapped on our side.
    XSync(display_, False);
  }
  if (image->shm.shmaddr != nullptr) {
    shmdt(image->shm.shmaddr);
    image->image->data = nullptr;  // not Xlib's to free
  }
  // For a plain image this also frees the malloc'd pixels.
  XDestroyImage(image->image);
  *image = Image{};
}

bool WindowImageSink::Allocate(Image* image, int width, int height) {
  if (use_shm_) {
    XImage* ximage =
        XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr,
                        &image->shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (ximage != nullptr) {
      // Widened before multiplying, so a large image does not overflow int; 640x480 gives 2560 *
      // 480 = 1228800 bytes.
      const std::size_t bytes = static_cast<std::size_t>(ximage->bytes_per_line) * height;
      image->shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      void* memory = image->shm.shmid >= 0 ? shmat(image->shm.shmid, nullptr, 0) : nullptr;
      if (memory != nullptr && memory != reinterpret_cast<void*>(-1)) {
        image->shm.shmaddr = ximage->data = static_cast<char*>(memory);
        image->shm.readOnly = False;
        ErrorCollector errors;
        XShmAttach(display_, &image->shm);
        // A refused attach arrives only as an asynchronous X error, so HasError means nothing
        // before this round trip.
        errors.Sync(display_);
        image->attached = !errors.HasError();
      }
      // The segment goes once both sides have let go of it.
      if (image->shm.shmid >= 0) shmctl(image->shm.shmid, IPC_RMID, nullptr);
      image->image = ximage;
      if (image->attached) return true;
      // Also copes with a half-made image: shmaddr is still null if no memory was mapped.
      Release(image);
    }
    use_shm_ = false;  // the server cannot map our memory: plain images from now on
  }
  const int stride = width * 4;
  char* data = static_cast<char*>(std::malloc(static_cast<std::size_t>(stride) * height));
  if (data == nullptr) return false;
  image->image =
      XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, data,
                   static_cast<unsigned>(width), static_cast<unsigned>(height), 32, stride);
  if (image->image == nullptr) {
    // No XImage took ownership of the pixels, so they are freed here.
    std::free(data);
    return false;
  }
  return true;
}

bool WindowImageSink::BeginFrame(int width, int height, Frame* frame) {
  if (width <= 0 || height <= 0) return false;
  Image& image = images_[next_];
  // Only this slot is remade after a resize; the others follow when their turn comes.
  if (image.image != nullptr && (image.image->width != width || image.image->height != height)) {
    Release(&image);
  }
  if (image.image == nullptr && !Allocate(&image, width, height)) return false;
  WaitUntilShown(image);  // the server may still be copying from it
  frame->pixels = reinterpret_cast<std::uint8_t*>(image.image->data);
  frame->width = width;
  frame->height = height;
  frame->stride = image.image->bytes_per_line;
  frame->slot = next_;
  // Reached only on success, so a failed call tries the same slot again.
  next_ = (next_ + 1) % kFramesInHand;
  return true;
}

void WindowImageSink::EndFrame(const Frame& frame) {
  if (frame.slot < 0 || frame.slot >= kFramesInHand) return;
  Image& image = images_[frame.slot];
  if (image.image == nullptr) return;
  const auto width = static_cast<unsigned>(frame.width);
  const auto height = static_cast<unsigned>(frame.height);
  if (image.attached) {
    // Read before the put, because it names the request about to be made.
    image.put_serial = NextRequest(display_);
    XShmPutImage(display_, window_, gc_, image.image, 0, 0, 0, 0, width, height, False);
  } else {
    // put_serial stays 0 here, so WaitUntilShown returns at once for plain images.
    XPutImage(display_, window_, gc_, image.image, 0, 0, 0, 0, width, height);  // copies now
  }
  XFlush(display_);
}

}  // namespace pelto::platform::x11
