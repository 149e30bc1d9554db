// capture_window WINDOW_ID OUT.png
// Writes what the X server shows of one window (its child windows included)
// to OUT.png as 8-bit RGB. WINDOW_ID is decimal or 0x-hexadecimal, as
// xdotool and xwininfo print it; the display is $DISPLAY.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/png_image.h"

namespace {

int g_x_error = 0;

// A window that is gone or not viewable is an error of this program, not an
// exit inside Xlib.
int OnXError(Display*, XErrorEvent* event) {
  g_x_error = event->error_code;
  return 0;
}

// The 8-bit channel of a pixel value under the visual's mask.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0) ++shift;
  const unsigned long max = mask >> shift;
  return static_cast<std::uint8_t>((((pixel & mask) >> shift) * 255UL + max / 2) / max);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: capture_window WINDOW_ID OUT.png\n");
    return 2;
  }
  char* end = nullptr;
  const Window window = std::strtoul(argv[1], &end, 0);
  if (end == argv[1] || *end != '\0' || window == 0) {
    std::fprintf(stderr, "capture_window: not a window id: %s\n", argv[1]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "capture_window: cannot open display %s\n", XDisplayName(nullptr));
    return 1;
  }
  XSetErrorHandler(OnXError);

  XWindowAttributes attributes{};
  XImage* image = nullptr;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
    image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  }
  XSync(display, False);
  if (image == nullptr || g_x_error != 0) {
    std::fprintf(stderr, "capture_window: window %s cannot be read (X error %d)\n", argv[1],
                 g_x_error);
    XCloseDisplay(display);
    return 1;
  }

  pelto::test::RgbImage rgb;
  rgb.width = image->width;
  rgb.height = image->height;
  rgb.rgb.reserve(static_cast<std::size_t>(rgb.width) * static_cast<std::size_t>(rgb.height) * 3);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      rgb.rgb.push_back(Channel(pixel, image->red_mask));
      rgb.rgb.push_back(Channel(pixel, image->green_mask));
      rgb.rgb.push_back(Channel(pixel, image->blue_mask));
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);

  std::string error;
  if (!pelto::test::WritePng(argv[2], rgb, &error)) {
    std::fprintf(stderr, "capture_window: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
