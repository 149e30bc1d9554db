// The sdl backend's X error handler against a real server: an error about
// our own live window is said on one line and the run goes on, with later
// errors still passed on; errors about other clients' windows are ignored;
// our window destroyed by another client counts as gone (the backend then
// closes it as the close box does), and only from then on is every error
// dropped. Runs under run_with_xvfb.sh, which provides DISPLAY.
#include <gtest/gtest.h>

// After gtest: Xlib's macros clash with it.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "backends/sdl/x11_errors.h"

namespace pelto::platform::x11 {
namespace {

// What our handler passed on to the one it replaced.
std::vector<XErrorEvent> g_passed_on;

int RecordPassedOn(Display*, XErrorEvent* event) {
  g_passed_on.push_back(*event);
  return 0;
}

// A real error that names no window: freeing a pixmap that was never made.
void DrawBadPixmap(Display* display) {
  XFreePixmap(display, XAllocID(display));
  XSync(display, False);
}

// The handler in place, called as Xlib calls it. A server sends BadWindow
// only for a window that does not exist, so for a live one the error is
// built here: such errors come from requests that raced with the server.
void DeliverBadWindow(Display* display, Window window) {
  const XErrorHandler handler = XSetErrorHandler(nullptr);
  XSetErrorHandler(handler);
  XErrorEvent event{};
  event.type = 0;  // an error, as Xlib reports it
  event.display = display;
  event.resourceid = window;
  event.serial = NextRequest(display);
  event.error_code = BadWindow;
  event.request_code = X_ChangeProperty;
  handler(display, &event);
}

class X11ErrorHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ours_ = XOpenDisplay(nullptr);
    other_ = XOpenDisplay(nullptr);
    ASSERT_NE(ours_, nullptr) << "no X server: run under run_with_xvfb.sh";
    ASSERT_NE(other_, nullptr);
    XSetErrorHandler(RecordPassedOn);
    InstallErrorHandler();
    window_ = XCreateSimpleWindow(ours_, DefaultRootWindow(ours_), 0, 0, 64, 48, 0, 0, 0);
    XSync(ours_, False);
    WatchWindow(window_);
  }
  void TearDown() override {
    if (other_ != nullptr) XCloseDisplay(other_);
    if (ours_ != nullptr) XCloseDisplay(ours_);
  }

  // What `act` writes to stderr.
  template <typename Act>
  static std::string Said(Act act) {
    ::testing::internal::CaptureStderr();
    act();
    return ::testing::internal::GetCapturedStderr();
  }

  Display* ours_ = nullptr;
  Display* other_ = nullptr;
  Window window_ = 0;
};

// One test in order: the handler's state is the process's, as Xlib's handler
// is, and a lost window stays lost.
TEST_F(X11ErrorHandlerTest, LiveWindowErrorsAreSaidOthersIgnoredAndOnlyALossDropsTheRest) {
  {
    SCOPED_TRACE("BadWindow about our live window");
    DeliverBadWindow(ours_, window_);
    WindowCheck check = WindowCheck::kGone;
    const std::string said = Said([&] { check = CheckWindowErrors(ours_, window_); });
    EXPECT_EQ(check, WindowCheck::kAlive);
    char prefix[96];
    std::snprintf(prefix, sizeof prefix,
                  "pelto: X error about the viewer's window 0x%lx, which is still open: ",
                  static_cast<unsigned long>(window_));
    EXPECT_EQ(said.rfind(prefix, 0), 0u) << said;
    EXPECT_NE(said.find("BadWindow"), std::string::npos) << said;
    EXPECT_NE(said.find("X_ChangeProperty"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // The same kind of error again is not said again.
    DeliverBadWindow(ours_, window_);
    EXPECT_EQ(Said([&] { check = CheckWindowErrors(ours_, window_); }), "");
    EXPECT_EQ(check, WindowCheck::kAlive);
    // Nothing is silenced by it.
    g_passed_on.clear();
    DrawBadPixmap(ours_);
    EXPECT_EQ(g_passed_on.size(), 1u);
    if (!g_passed_on.empty()) {
      EXPECT_EQ(g_passed_on[0].error_code, BadPixmap);
    }
  }
  {
    SCOPED_TRACE("BadWindow about another client's window");
    const Window theirs =
        XCreateSimpleWindow(other_, DefaultRootWindow(other_), 0, 0, 8, 8, 0, 0, 0);
    XSync(other_, False);
    XDestroyWindow(other_, theirs);
    XSync(other_, False);
    g_passed_on.clear();
    WindowCheck check = WindowCheck::kGone;
    const std::string said = Said([&] {
      XMapWindow(ours_, theirs);
      XSync(ours_, False);
      check = CheckWindowErrors(ours_, window_);
    });
    EXPECT_EQ(said, "");
    EXPECT_EQ(check, WindowCheck::kAlive);
    EXPECT_TRUE(g_passed_on.empty());
    DrawBadPixmap(ours_);
    EXPECT_EQ(g_passed_on.size(), 1u);
  }
  {
    SCOPED_TRACE("BadWindow about our window, destroyed by another client");
    XDestroyWindow(other_, window_);
    XSync(other_, False);
    g_passed_on.clear();
    WindowCheck check = WindowCheck::kAlive;
    const std::string said = Said([&] {
      XMapWindow(ours_, window_);
      XSync(ours_, False);
      check = CheckWindowErrors(ours_, window_);
    });
    EXPECT_EQ(check, WindowCheck::kGone);
    EXPECT_EQ(said, "");
    EXPECT_TRUE(g_passed_on.empty());
    // From now on the requests on what went with the window fail, and their
    // errors are dropped.
    DrawBadPixmap(ours_);
    EXPECT_TRUE(g_passed_on.empty());
  }
}

}  // namespace
}  // namespace pelto::platform::x11
