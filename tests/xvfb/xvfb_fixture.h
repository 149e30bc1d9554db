// What the window tests share: the Xvfb display that run_with_xvfb.sh
// provides, a scratch directory, the environment for a windowed run, and
// finding the program's window by its title.
#ifndef PELTO_TESTS_XVFB_XVFB_FIXTURE_H_
#define PELTO_TESTS_XVFB_XVFB_FIXTURE_H_

// gtest first: Xlib defines macros (None, Bool, Status) that clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/program/program_run.h"

namespace pelto::testing {

inline constexpr const char* kWindowTitle = "Pelto D3D test";

class XvfbFixture : public ::testing::Test {
 protected:
  explicit XvfbFixture(const char* dir_tag) : dir_tag_(dir_tag) {}

  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    ASSERT_NE(name, nullptr) << "run this under run_with_xvfb.sh";
    display_name_ = name;
    display_ = XOpenDisplay(name);
    ASSERT_NE(display_, nullptr) << "cannot open display " << name;
    dir_ = MakeTempDir(dir_tag_);
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
    std::filesystem::remove_all(dir_);
  }

  std::map<std::string, std::string> WindowEnv(std::map<std::string, std::string> extra = {}) {
    extra.emplace("DISPLAY", display_name_);
    extra.emplace("PELTO_VIDEO", "window");
    return extra;
  }

  // The first window below `parent` titled "Pelto D3D test", or 0.
  Window FindByName(Window parent) {
    char* found = nullptr;
    if (XFetchName(display_, parent, &found) != 0 && found != nullptr) {
      const bool match = std::string(found) == kWindowTitle;
      XFree(found);
      if (match) return parent;
    }
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, parent, &root, &up, &children, &count) == 0) return 0;
    Window result = 0;
    for (unsigned int i = 0; i < count && result == 0; ++i) result = FindByName(children[i]);
    if (children != nullptr) XFree(children);
    return result;
  }

  bool ShowsOnScreen(Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(display_, w, &a) != 0 && a.map_state == IsViewable;
  }

  // Waits until the program's window is mapped; 0 when it never appears.
  Window WaitForWindow(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
      const Window w = FindByName(DefaultRootWindow(display_));
      if (w != 0 && ShowsOnScreen(w)) return w;
      usleep(50 * 1000);
    }
    return 0;
  }

  // What a window manager sends when the user clicks the close box.
  void SendCloseRequest(Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &event);
    XFlush(display_);
  }

  Display* display_ = nullptr;
  std::string display_name_;
  std::string dir_;

 private:
  const char* dir_tag_;
};

}  // namespace pelto::testing

#endif  // PELTO_TESTS_XVFB_XVFB_FIXTURE_H_
