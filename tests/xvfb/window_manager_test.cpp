// The real window under a window manager (openbox, started by
// run_with_xvfb.sh --wm openbox): the 640 x 480 the viewer asks for is the
// outer size, frame included, with the frame's corner at (100, 100); the
// client area and so the back buffer are what the frame leaves. Closing
// and destroying the window end the run as without a window manager.
// PELTO_PROGRAM_PATH names the binary under test.
#include "tests/xvfb/xvfb_fixture.h"

#include <X11/Xatom.h>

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
