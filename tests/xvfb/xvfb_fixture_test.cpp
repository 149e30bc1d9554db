// The window tests' fixture under a display that changes while it looks:
// windows of other clients that vanish during the search are passed over,
// and an X error or a broken connection fails the test that was running
// instead of ending the test binary.
#include "tests/xvfb/xvfb_fixture.h"

#include <gtest/gtest-spi.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace pelto::testing {
namespace {

class XvfbFixtureTest : public XvfbFixture {
 protected:
  XvfbFixtureTest() : XvfbFixture("xvfb-fixture") {}
};

TEST_F(XvfbFixtureTest, SearchPassesOverWindowsThatVanish) {
  // Another client makes and destroys nested windows as fast as it can,
  // so searches keep meeting windows that are gone by their next request.
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    Display* other = XOpenDisplay(display_name_.c_str());
    if (other == nullptr) return;
    while (!stop) {
      Window top = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
      XStoreName(other, top, "churn");
      Window inner = top;
      for (int depth = 0; depth < 5; ++depth) {
        inner = XCreateSimpleWindow(other, inner, 0, 0, 5, 5, 0, 0, 0);
        XStoreName(other, inner, "churn");
      }
      XFlush(other);
      XDestroyWindow(other, top);
      XFlush(other);
    }
    XCloseDisplay(other);
  });
  int vanished_seen = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < end) {
    EXPECT_EQ(FindByName(DefaultRootWindow(display_)), 0u);
    vanished_seen += RecordedXErrors().empty() ? 0 : 1;
  }
  stop = true;
  churn.join();
  EXPECT_EQ(vanished_seen, 0) << "errors about vanished windows were left for the test to fail on";
}

TEST_F(XvfbFixtureTest, AnUnexpectedXErrorFailsTheTest) {
  XMapWindow(display_, 0x1234567);  // no such window
  XSync(display_, False);
  EXPECT_NONFATAL_FAILURE(FailOnXErrors(), "BadWindow");
  EXPECT_TRUE(RecordedXErrors().empty());
}

TEST_F(XvfbFixtureTest, ABrokenConnectionFailsTheTestInsteadOfEndingTheBinary) {
  close(ConnectionNumber(display_));
  XSync(display_, False);  // Xlib finds the connection gone
  EXPECT_TRUE(XConnectionLost());
  EXPECT_NONFATAL_FAILURE(FailOnXErrors(), "broke");
  XConnectionLost() = false;  // this test wanted it; TearDown must not fail it
}

}  // namespace
}  // namespace pelto::testing
