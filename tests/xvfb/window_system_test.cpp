// The sdl backend in-process under Xvfb: geometry, the GL 3.3 core surface,
// real key events into messages and the key state, and the close request.
// Runs under run_with_xvfb.sh, which provides DISPLAY.
#include <gtest/gtest.h>

// After gtest: Xlib's macros clash with it. <windows.h> before <GL/gl.h>,
// which defines APIENTRY only when it is not defined yet.
#include <windows.h>

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/run.h"
#include "present/pixel_sink.h"
#include "win32/window_backend.h"
#include "win32/gl_surface_for_window.h"

namespace {

const bool kWindowBackend = [] {
  setenv("PELTO_VIDEO", "window", 1);
  unsetenv("PELTO_KEYS");
  return true;
}();

std::vector<MSG> g_seen;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wparam;
  g_seen.push_back(msg);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Dispatches whatever arrives for up to `seconds`, until `done` says so.
template <typename Done>
bool PumpUntil(double seconds, Done done) {
  for (int i = 0; i < static_cast<int>(seconds * 100); ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (done()) return true;
    usleep(10 * 1000);
  }
  return false;
}

bool SawKey(UINT message, WPARAM vk) {
  for (const MSG& m : g_seen) {
    if (m.message == message && m.wParam == vk) return true;
  }
  return false;
}

class WindowSystemXvfbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_CLASSDC;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "Xvfb_Test";
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }

  void SetUp() override {
    g_seen.clear();
    hwnd_ = CreateWindowExA(0, "Xvfb_Test", "Pelto D3D test", WS_OVERLAPPEDWINDOW, 100, 100, 640,
                            480, GetDesktopWindow(), nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hwnd_, nullptr);
    ShowWindow(hwnd_, SW_SHOWDEFAULT);
  }
  void TearDown() override {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }

  // The X window of ours that is mapped, found by title.
  static Window XWindowByTitle(Display* display) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    Window result = 0;
    for (unsigned int i = 0; i < count; ++i) {
      char* name = nullptr;
      XWindowAttributes attributes{};
      if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
        if (std::string(name) == "Pelto D3D test" &&
            XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
          result = children[i];
        }
        XFree(name);
      }
    }
    if (children != nullptr) XFree(children);
    return result;
  }

  HWND hwnd_ = nullptr;
};

TEST_F(WindowSystemXvfbTest, WithoutAWindowManagerTheAskedSizeIsTheClientArea) {
  RECT client{};
  ASSERT_TRUE(GetClientRect(hwnd_, &client));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(hwnd_, &outer));
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 100);
  EXPECT_EQ(outer.right, 740);
  EXPECT_EQ(outer.bottom, 580);
}

// The display's size, which Direct3D's GetAdapterDisplayMode reports, is the
// X screen's.
TEST_F(WindowSystemXvfbTest, DisplaySizeIsTheScreens) {
  pelto::platform::WindowBackend* backend = pelto::platform::TheRun().started_window_backend();
  ASSERT_NE(backend, nullptr);  // started for the fixture's window
  int width = 0;
  int height = 0;
  ASSERT_TRUE(backend->DisplaySize(&width, &height));
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(width, DisplayWidth(display, DefaultScreen(display)));
  EXPECT_EQ(height, DisplayHeight(display, DefaultScreen(display)));
  XCloseDisplay(display);
}

// What the window shows at (x, y), as 0xRRGGBB; -1 when it cannot be read.
long WindowPixel(Display* display, Window w, int x, int y) {
  XImage* image = XGetImage(display, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

// The surface shows frames either way a window can: swapped from its GL
// drawable, or (PELTO_WINDOW_PRESENT=copy, and auto in software) copied in
// from memory while the context has no drawable.
TEST_F(WindowSystemXvfbTest, GlSurfaceIsCore33AndShowsFrames) {
  std::string error;
  std::unique_ptr<pelto::platform::GlSurface> surface =
      pelto::platform::CreateGlSurfaceForWindow(hwnd_, &error);
  ASSERT_NE(surface, nullptr) << error;
  ASSERT_TRUE(surface->MakeCurrent());
  EXPECT_FALSE(surface->IsHeadless());
  GLint major = 0;
  GLint minor = 0;
  GLint profile = 0;
  glGetIntegerv(0x821B /* GL_MAJOR_VERSION */, &major);
  glGetIntegerv(0x821C /* GL_MINOR_VERSION */, &minor);
  glGetIntegerv(0x9126 /* GL_CONTEXT_PROFILE_MASK */, &profile);
  EXPECT_GE(major * 10 + minor, 33);
  EXPECT_NE(profile & 0x1 /* GL_CONTEXT_CORE_PROFILE_BIT */, 0);
  int width = 0;
  int height = 0;
  surface->GetDrawableSize(&width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  surface->SetSwapInterval(true);  // waits or not; the run paces where it does not

  const char* asked = std::getenv("PELTO_WINDOW_PRESENT");
  pelto::platform::PixelSink* sink = pelto::platform::PixelSinkOf(*surface);
  if (asked != nullptr) {
    EXPECT_EQ(sink != nullptr, std::string(asked) == "copy") << asked;
  }
  if (sink != nullptr) {
    // Red in the top half, blue below, as blue, green, red, unused bytes.
    pelto::platform::PixelSink::Frame frame;
    ASSERT_TRUE(sink->BeginFrame(width, height, &frame));
    ASSERT_GE(frame.stride, width * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = frame.pixels + static_cast<std::size_t>(y) * frame.stride + x * 4;
        const bool top = y < height / 2;
        p[0] = top ? 0 : 255;
        p[1] = 0;
        p[2] = top ? 255 : 0;
        p[3] = 0;
      }
    }
    sink->EndFrame(frame);
  } else {
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    surface->Swap();
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  Window w = 0;
  ASSERT_TRUE(PumpUntil(5, [&] { return (w = XWindowByTitle(display)) != 0; }));
  PumpUntil(5, [&] { return WindowPixel(display, w, 10, 10) == 0xFF0000; });
  EXPECT_EQ(WindowPixel(display, w, 10, 10), 0xFF0000);
  if (sink != nullptr) {
    EXPECT_EQ(WindowPixel(display, w, 630, 470), 0x0000FF);
  }
  XCloseDisplay(display);

  // The window goes first, as when the close box destroys it before the
  // device is released: the surface must stay safe to use and release.
  DestroyWindow(hwnd_);
  surface->MakeCurrent();
  surface->Swap();
  surface.reset();
}

TEST_F(WindowSystemXvfbTest, RealKeysBecomeMessagesAndKeyState) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  Window w = 0;
  ASSERT_TRUE(PumpUntil(5, [&] { return (w = XWindowByTitle(display)) != 0; }));
  XSetInputFocus(display, w, RevertToParent, CurrentTime);
  XSync(display, False);
  PumpUntil(0.3, [] { return false; });
  GetAsyncKeyState(VK_LEFT);  // forget anything earlier
  const std::string command =
      std::string("DISPLAY=") + DisplayString(display) + " xdotool keydown Left keydown a";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(PumpUntil(5, [] { return SawKey(WM_KEYDOWN, 'A'); }));
  EXPECT_TRUE(SawKey(WM_KEYDOWN, VK_LEFT));
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_LEFT)), 0x8001u);
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_LEFT)), 0x8000u);
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState('A')), 0x8001u);

  const std::string release =
      std::string("DISPLAY=") + DisplayString(display) + " xdotool keyup Left keyup a";
  ASSERT_EQ(std::system(release.c_str()), 0);
  EXPECT_TRUE(PumpUntil(5, [] { return SawKey(WM_KEYUP, VK_LEFT); }));
  EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
  XCloseDisplay(display);
}

TEST_F(WindowSystemXvfbTest, CloseRequestPostsCloseAndDefWindowProcDestroys) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  Window w = 0;
  ASSERT_TRUE(PumpUntil(5, [&] { return (w = XWindowByTitle(display)) != 0; }));
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, w, False, NoEventMask, &event);
  XFlush(display);
  EXPECT_TRUE(PumpUntil(5, [this] { return !IsWindow(hwnd_); }));
  EXPECT_TRUE(SawKey(WM_CLOSE, 0));
  EXPECT_TRUE(SawKey(WM_DESTROY, 0));
  // The native window is gone from the screen.
  EXPECT_TRUE(PumpUntil(5, [&] { return XWindowByTitle(display) == 0; }));
  XCloseDisplay(display);
}

}  // namespace
