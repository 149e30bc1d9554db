// The real window under a window manager (openbox, started by
// run_with_xvfb.sh --wm openbox): the 640 x 480 the viewer asks for is the
// outer size, frame included, with the frame's corner at (100, 100); the
// client area and so the back buffer are what the frame leaves. An enlarged
// window shows none of the frame's white in its new area. Closing and
// destroying the window end the run as without a window manager.
// PELTO_PROGRAM_PATH names the binary under test.
#include "tests/xvfb/xvfb_fixture.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace pelto::testing {
namespace {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

class WindowManagerTest : public XvfbFixture {
 protected:
  WindowManagerTest() : XvfbFixture("window-manager") {}

  // _NET_FRAME_EXTENTS: left, right, top, bottom; false until it is set.
  bool FrameExtents(Window w, long extents[4]) {
    const Atom atom = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display_, w, atom, 0, 4, False, XA_CARDINAL, &type,
                                          &format, &count, &after, &data);
    const bool ok = status == Success && format == 32 && count == 4;
    if (ok) {
      for (int i = 0; i < 4; ++i) extents[i] = reinterpret_cast<long*>(data)[i];
    }
    if (data != nullptr) XFree(data);
    return ok;
  }

  // Where `w` is on the root, border included.
  Box OnRoot(Window w) {
    XWindowAttributes a{};
    Box box;
    if (XGetWindowAttributes(display_, w, &a) == 0) return box;
    Window child = 0;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), -a.border_width,
                          -a.border_width, &box.x, &box.y, &child);
    box.width = a.width + 2 * a.border_width;
    box.height = a.height + 2 * a.border_width;
    return box;
  }

  // The window manager's frame: the ancestor of `w` just below the root.
  Window Frame(Window w) {
    for (;;) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      if (XQueryTree(display_, w, &root, &parent, &children, &count) == 0) return 0;
      if (children != nullptr) XFree(children);
      if (parent == root) return w;
      w = parent;
    }
  }
};

TEST_F(WindowManagerTest, AskedSizeIsTheOuterSizeAndTheClientAreaWhatTheFrameLeaves) {
  const std::string shot = dir_ + "/framed.png";
  ProgramRun run(PELTO_PROGRAM_PATH, WindowEnv({{"PELTO_SCREENSHOT", shot}}), dir_);
  ASSERT_TRUE(run.started());
  const Window w = WaitForWindow(run, 15);
  ASSERT_NE(w, 0u);
  long extents[4] = {};  // left, right, top, bottom
  for (int i = 0; i < 100 && !FrameExtents(w, extents); ++i) usleep(50 * 1000);
  ASSERT_TRUE(FrameExtents(w, extents)) << "the window manager reports no frame";
  ASSERT_GT(extents[2], 0) << "a frame without a title bar";
  const int client_width = 640 - int(extents[0] + extents[1]);
  const int client_height = 480 - int(extents[2] + extents[3]);

  // The fit happens as the window is shown; allow the server a moment.
  Box client, frame;
  for (int i = 0; i < 100; ++i) {
    client = OnRoot(w);
    frame = OnRoot(Frame(w));
    if (client.width == client_width && frame.width == 640) break;
    usleep(50 * 1000);
  }
  EXPECT_EQ(frame.x, 100);
  EXPECT_EQ(frame.y, 100);
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 480);
  EXPECT_EQ(client.width, client_width);
  EXPECT_EQ(client.height, client_height);
  EXPECT_EQ(client.x, 100 + extents[0]);
  EXPECT_EQ(client.y, 100 + extents[2]);

  ASSERT_TRUE(WaitForAFrame(w, 15)) << "nothing drawn in the framed window";
  // The device took the client area for its back buffer.
  CloseAndExpectShot(w, run, shot, client_width, client_height);
}

// The share of a window image's pixels (every fourth in each direction)
// that are exactly white, a colour the scene never draws (a grey light, fog
// to black).
double WhiteShare(XImage* image, int width, int height) {
  const unsigned long white = image->red_mask | image->green_mask | image->blue_mask;
  long white_pixels = 0, pixels = 0;
  for (int y = 0; y < height; y += 4) {
    for (int x = 0; x < width; x += 4, ++pixels) white_pixels += XGetPixel(image, x, y) == white;
  }
  return pixels > 0 ? static_cast<double>(white_pixels) / static_cast<double>(pixels) : 0;
}

// Between an enlarge and the next frame the window shows black or the last
// frame, never the frame window's white showing through the new area.
// Paced, the next frame comes up to a refresh after the resize: the window is
// captured as soon as it has the new size, and again for a tenth of a second.
TEST_F(WindowManagerTest, EnlargedWindowShowsNoWhiteBeforeTheNextFrame) {
  using Clock = std::chrono::steady_clock;
  ProgramRun run(PELTO_PROGRAM_PATH,
                 WindowEnv({{"PELTO_TIME", "1234567"}, {"PELTO_PRESENT", "vsync"}}), dir_);
  ASSERT_TRUE(run.started());
  const Window w = WaitForWindow(run, 15);
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(WaitForAFrame(w, 15)) << "nothing drawn in the framed window";
  XWindowAttributes start{};
  ASSERT_NE(XGetWindowAttributes(display_, w, &start), 0);
  // Wider and taller, wider only, taller only; the frame stays on screen.
  const int sizes[][2] = {{1100, 850}, {1100, start.height}, {start.width, 850}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(start.width) + " x " + std::to_string(start.height) + " to " +
                 std::to_string(size[0]) + " x " + std::to_string(size[1]));
    XResizeWindow(display_, w, size[0], size[1]);
    XFlush(display_);
    // The window manager resizes it when it gets to the request.
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(10);
    Clock::time_point until = Clock::time_point::max();
    double worst = 0;
    int captures = 0;
    while (Clock::now() < std::min(give_up, until)) {
      XWindowAttributes a{};
      XImage* image = ReadWindowImage(w, &a);
      ForgetErrors(w, BadMatch);  // not readable for the moment
      if (image == nullptr) continue;
      if (a.width == size[0] && a.height == size[1]) {
        if (captures++ == 0) until = Clock::now() + std::chrono::milliseconds(100);
        worst = std::max(worst, WhiteShare(image, a.width, a.height));
      }
      XDestroyImage(image);
    }
    ASSERT_GT(captures, 0) << "the window never took the size";
    EXPECT_LT(worst, 0.02) << "of " << captures << " captures after the enlarge, one is "
                           << std::lround(worst * 100) << "% white";

    XResizeWindow(display_, w, start.width, start.height);
    XFlush(display_);
    ASSERT_TRUE(WaitForSize(w, start.width, start.height, 5)) << "the window kept its new size";
    ASSERT_TRUE(WaitForAFrame(w, 15)) << "nothing drawn after the window was made small again";
  }
  SendCloseRequest(w);
  const RunResult r = run.Wait(15);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(WindowManagerTest, WindowDestroyedUnderTheWindowManagerEndsTheRunCleanly) {
  const std::string shot = dir_ + "/gone.png";
  ProgramRun run(PELTO_PROGRAM_PATH, WindowEnv({{"PELTO_SCREENSHOT", shot}, {"PELTO_STATS", "1"}}),
                 dir_);
  ASSERT_TRUE(run.started());
  const Window w = WaitForWindow(run, 15);
  ASSERT_NE(w, 0u);
  usleep(800 * 1000);  // frames in
  XDestroyWindow(display_, w);
  XSync(display_, False);
  const RunResult r = run.Wait(15);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal << "\n" << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err.find("X Error"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("pelto: frames="), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(shot)) << r.err;
}

}  // namespace
}  // namespace pelto::testing
