// What the window tests share: the Xvfb display that run_with_xvfb.sh
// provides, a scratch directory that holds the viewer's own texture files
// (so its frames are textured and coloured, and show a swapped channel or a
// shifted row), the environment for a windowed run, and finding the
// program's window by its title.
//
// Other clients' windows come and go while the tests look at the screen, so
// X errors do not end the test binary here (Xlib's default handler would
// exit without naming a test): a window that vanished during the search is
// skipped, and any other X error, or the loss of the connection, fails the
// test that was running.
#ifndef PELTO_TESTS_XVFB_XVFB_FIXTURE_H_
#define PELTO_TESTS_XVFB_XVFB_FIXTURE_H_

// gtest first: Xlib defines macros (None, Bool, Status) that clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/program/program_run.h"

namespace pelto::testing {

inline constexpr const char* kWindowTitle = "Pelto D3D test";

// The X errors and connection losses of this process since the last look.
// Xlib's handlers are process-wide plain functions, hence the globals.
struct XErrorRecord {
  unsigned char error_code;
  unsigned char request_code;
  XID resource;
  std::string text;
};
inline std::vector<XErrorRecord>& RecordedXErrors() {
  static std::vector<XErrorRecord> errors;
  return errors;
}
inline bool& XConnectionLost() {
  static bool lost = false;
  return lost;
}

inline int RecordXError(Display* display, XErrorEvent* event) {
  char text[256] = "";
  XGetErrorText(display, event->error_code, text, sizeof text);
  RecordedXErrors().push_back({event->error_code, event->request_code, event->resourceid, text});
  return 0;
}

inline const char* CurrentTestName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return test != nullptr ? test->name() : "(between tests)";
}

// Xlib calls this when the connection to the server breaks, and then the
// exit handler, which by default ends the process. Ours returns instead:
// the display stays dead and the test that was running fails by name.
inline int ReportXConnectionLost(Display*) {
  XConnectionLost() = true;
  std::fprintf(stderr, "xvfb test: the X connection broke during %s\n", CurrentTestName());
  return 0;
}
inline void KeepRunningAfterXConnectionLost(Display*, void*) {}

class XvfbFixture : public ::testing::Test {
 protected:
  explicit XvfbFixture(const char* dir_tag) : dir_tag_(dir_tag) {}

  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    ASSERT_NE(name, nullptr) << "run this under run_with_xvfb.sh";
    display_name_ = name;
    XSetErrorHandler(RecordXError);
    XSetIOErrorHandler(ReportXConnectionLost);
    RecordedXErrors().clear();
    XConnectionLost() = false;
    display_ = XOpenDisplay(name);
    ASSERT_NE(display_, nullptr) << "cannot open display " << name;
    XSetIOErrorExitHandler(display_, KeepRunningAfterXConnectionLost, nullptr);
    dir_ = MakeTempDir(dir_tag_);
    ASSERT_FALSE(dir_.empty());
    for (const char* file : {"tile.bmp", "chara.png"}) {
      std::filesystem::copy_file(std::string(PELTO_ASSETS_DIR) + "/" + file, dir_ + "/" + file);
    }
  }
  void TearDown() override {
    if (display_ != nullptr) {
      if (!XConnectionLost()) XSync(display_, False);
      FailOnXErrors();
      XCloseDisplay(display_);  // a broken one too: Xlib only frees it then
    }
    std::filesystem::remove_all(dir_);
  }

  // Each X error reported since the last call fails the current test.
  void FailOnXErrors() {
    if (XConnectionLost())
      ADD_FAILURE() << "the connection to the X server " << display_name_ << " broke";
    for (const XErrorRecord& e : RecordedXErrors()) {
      ADD_FAILURE() << "X error " << e.text << " (code " << int(e.error_code) << ") for request "
                    << int(e.request_code) << " on resource 0x" << std::hex << e.resource;
    }
    RecordedXErrors().clear();
  }

  // Drops the errors of kind `code` about `w`, which the caller expects and
  // handles; true when there was one.
  bool ForgetErrors(XID w, int code) {
    std::vector<XErrorRecord>& errors = RecordedXErrors();
    const std::size_t before = errors.size();
    std::erase_if(errors, [w, code](const XErrorRecord& e) {
      return e.error_code == code && e.resource == w;
    });
    return errors.size() != before;
  }
  // True when `w` was destroyed while we looked at it.
  bool ForgetVanished(Window w) { return ForgetErrors(w, BadWindow); }

  std::map<std::string, std::string> WindowEnv(std::map<std::string, std::string> extra = {}) {
    extra.emplace("DISPLAY", display_name_);
    extra.emplace("PELTO_VIDEO", "window");
    // A test run for one way of showing frames asks its programs for it.
    if (const char* present = std::getenv("PELTO_WINDOW_PRESENT")) {
      extra.emplace("PELTO_WINDOW_PRESENT", present);
    }
    return extra;
  }

  // The first window below `parent` titled "Pelto D3D test", or 0. Windows
  // that vanish during the search are passed over.
  Window FindByName(Window parent) {
    char* found = nullptr;
    const Status named = XFetchName(display_, parent, &found);
    if (ForgetVanished(parent)) return 0;
    if (named != 0 && found != nullptr) {
      const bool match = std::string(found) == kWindowTitle;
      XFree(found);
      if (match) return parent;
    }
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    const Status listed = XQueryTree(display_, parent, &root, &up, &children, &count);
    if (ForgetVanished(parent) || listed == 0) return 0;
    Window result = 0;
    for (unsigned int i = 0; i < count && result == 0; ++i) result = FindByName(children[i]);
    if (children != nullptr) XFree(children);
    return result;
  }

  // Mapped and on screen; false for a window that is gone.
  bool ShowsOnScreen(Window w) {
    XWindowAttributes a{};
    const Status known = XGetWindowAttributes(display_, w, &a);
    return !ForgetVanished(w) && known != 0 && a.map_state == IsViewable;
  }

  // Waits until the program's window is mapped; 0 when it never appears,
  // after a failure that says what became of `run`: how it ended, or that it
  // still ran (it is then killed, once its threads are described on stderr).
  Window WaitForWindow(ProgramRun& run, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
      const Window w = FindByName(DefaultRootWindow(display_));
      if (w != 0 && ShowsOnScreen(w)) return w;
      usleep(50 * 1000);
    }
    const Window unmapped = FindByName(DefaultRootWindow(display_));
    const RunResult r = run.Wait(0);
    ADD_FAILURE() << "no window titled \"" << kWindowTitle << "\" on screen within " << seconds
                  << " s" << (unmapped != 0 ? " (one exists, not viewable)" : "")
                  << "; the program "
                  << (r.exited      ? "exited " + std::to_string(r.exit_code)
                      : r.timed_out ? std::string("still ran (its threads are above)")
                                    : "ended by signal " + std::to_string(r.term_signal))
                  << "\nits stderr:\n"
                  << r.err;
    return 0;
  }

  // The whole of `w` as it shows now, its size in `*a`; null when it cannot
  // be read. Reading the size and then the image are two requests, and the
  // program may destroy its window in between (it ends, and the server drops
  // its windows with its connection): the image request would then name a
  // drawable that no longer exists. The server serves no other client while
  // it is grabbed, so the window is either gone before the size is read (a
  // BadWindow, which the caller takes as the window having vanished) or
  // still there, at that size, when its image is read. A window that is not
  // viewable (unmapped, or not wholly on screen) refuses the read with
  // BadMatch, left for the caller to judge.
  XImage* ReadWindowImage(Window w, XWindowAttributes* a) {
    XGrabServer(display_);
    XImage* image = nullptr;
    if (XGetWindowAttributes(display_, w, a) != 0) {
      image = XGetImage(display_, w, 0, 0, a->width, a->height, AllPlanes, ZPixmap);
    }
    XUngrabServer(display_);
    XFlush(display_);  // at once: a grab left in the buffer holds every other client
    return image;
  }

  // Waits until the window has the size; false when it has not within
  // `seconds`.
  bool WaitForSize(Window w, int width, int height, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(display_, w, &a) != 0 && a.width == width && a.height == height) {
        return true;
      }
      usleep(20 * 1000);
    }
    return false;
  }

  // Waits until the window shows a drawn frame: some pixels not black.
  bool WaitForAFrame(Window w, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
      XWindowAttributes a{};
      XImage* image = ReadWindowImage(w, &a);
      ForgetErrors(w, BadMatch);  // not viewable for the moment: try again
      if (image != nullptr) {
        int lit = 0;
        for (int y = 0; y < a.height; y += 8) {
          for (int x = 0; x < a.width; x += 8) lit += XGetPixel(image, x, y) != 0 ? 1 : 0;
        }
        XDestroyImage(image);
        if (lit > 50) return true;
      }
      usleep(50 * 1000);
    }
    return false;
  }

  // Closes the program's window `w` as the user would; the run must end
  // cleanly and its screenshot `shot` have the given size.
  void CloseAndExpectShot(Window w, ProgramRun& run, const std::string& shot, int width,
                          int height) {
    SendCloseRequest(w);
    const RunResult r = run.Wait(15);
    ASSERT_TRUE(r.exited) << "timed out " << r.timed_out << "\n" << r.err;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto image = test::ReadScreenshotPng(shot);
    ASSERT_TRUE(image.has_value()) << r.err;
    EXPECT_EQ(image->width, width);
    EXPECT_EQ(image->height, height);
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
