// The real window under Xvfb, with no window manager, meeting what users and
// window managers do to it while frames run: resizing (the back buffer keeps
// its size and is stretched to the new client area), moving, minimising and
// restoring. The run keeps presenting throughout and ends with exit 0.
// Runs under run_with_xvfb.sh, which provides DISPLAY. PELTO_PROGRAM_PATH
// names the binary under test.
#include "tests/xvfb/xvfb_fixture.h"

#include <X11/Xatom.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/png_image.h"

namespace pelto::testing {
namespace {

constexpr int kClientWidth = 640;  // no frame without a window manager
constexpr int kClientHeight = 480;

using Picture = test::RgbImage;

// Average colour of each cell of a 32 x 24 grid laid over the picture: a
// picture and the same picture stretched to another size have nearly the
// same grid, a cropped or shifted one does not.
std::vector<double> GridMeans(const Picture& p) {
  constexpr int kColumns = 32;
  constexpr int kRows = 24;
  std::vector<double> means(kColumns * kRows * 3, 0.0);
  const int cell_w = p.width / kColumns, cell_h = p.height / kRows;
  for (int gy = 0; gy < kRows; ++gy) {
    for (int gx = 0; gx < kColumns; ++gx) {
      for (int y = gy * cell_h; y < (gy + 1) * cell_h; ++y) {
        for (int x = gx * cell_w; x < (gx + 1) * cell_w; ++x) {
          for (int c = 0; c < 3; ++c)
            means[(gy * kColumns + gx) * 3 + c] += p.rgb[(std::size_t(y) * p.width + x) * 3 + c];
        }
      }
      for (int c = 0; c < 3; ++c) means[(gy * kColumns + gx) * 3 + c] /= cell_w * cell_h;
    }
  }
  return means;
}

double MeanGridDifference(const Picture& a, const Picture& b) {
  const std::vector<double> ga = GridMeans(a), gb = GridMeans(b);
  double sum = 0;
  for (std::size_t i = 0; i < ga.size(); ++i) sum += std::abs(ga[i] - gb[i]);
  return sum / static_cast<double>(ga.size());
}

double MeanBrightness(const Picture& p) {
  double sum = 0;
  for (unsigned char v : p.rgb) sum += v;
  return p.rgb.empty() ? 0 : sum / static_cast<double>(p.rgb.size());
}

class WindowFaultsTest : public XvfbFixture {
 protected:
  WindowFaultsTest() : XvfbFixture("window-faults") {}

  // Waits for the window to take the size, then a few frames more.
  bool WaitForSizeAndFrames(Window w, int width, int height) {
    if (!WaitForSize(w, width, height, 2)) return false;
    usleep(400 * 1000);
    return true;
  }

  // What the window shows now, read from the server.
  Picture Grab(Window w) {
    XSync(display_, False);
    XWindowAttributes a{};
    Picture p;
    XImage* image = ReadWindowImage(w, &a);
    // A window that is not viewable (hidden as the run ends, minimised) or not
    // wholly on screen refuses the read (BadMatch); the empty picture reports
    // that.
    ForgetErrors(w, BadMatch);
    if (image == nullptr) return p;
    p.width = a.width;
    p.height = a.height;
    p.rgb.resize(std::size_t(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        unsigned char* out = &p.rgb[(std::size_t(y) * p.width + x) * 3];
        out[0] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
        out[1] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
        out[2] = static_cast<unsigned char>(pixel & image->blue_mask);
      }
    }
    XDestroyImage(image);
    return p;
  }

  // What a window manager does to iconify a window: marks it hidden in
  // _NET_WM_STATE and WM_STATE, and unmaps it. (`xdotool windowminimize`
  // only asks the window manager, so without one it changes nothing.)
  void Minimise(Window w) {
    const Atom net_state = XInternAtom(display_, "_NET_WM_STATE", False);
    const Atom hidden = XInternAtom(display_, "_NET_WM_STATE_HIDDEN", False);
    XChangeProperty(display_, w, net_state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hidden), 1);
    SetWmState(w, IconicState);
    XUnmapWindow(display_, w);
    XFlush(display_);
  }

  void Restore(Window w) {
    XDeleteProperty(display_, w, XInternAtom(display_, "_NET_WM_STATE", False));
    SetWmState(w, NormalState);
    XMapWindow(display_, w);
    XFlush(display_);
  }

  void SetWmState(Window w, long state) {
    const Atom wm_state = XInternAtom(display_, "WM_STATE", False);
    const long value[2] = {state, 0};
    XChangeProperty(display_, w, wm_state, wm_state, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 2);
  }
};

// The frame count from the stats line; -1 when there is none.
int StatsFrames(const std::string& err) {
  const std::string key = "pelto: frames=";
  const std::size_t at = err.find(key);
  if (at == std::string::npos) return -1;
  return std::atoi(err.c_str() + at + key.size());
}

// The frames of a run with the map fixed and the camera moving by script:
// every frame differs from the one before, and the same settings draw the
// same frames in every run. Each window capture must be one of them exactly;
// captures of a running window never go back in the sequence, and once the
// presents have stopped the window keeps the last one.
class BackBufferInWindowTest : public WindowFaultsTest {
 protected:
  static constexpr int kFrames = 90;

  std::map<std::string, std::string> Env(const char* present, const std::string& screenshot) {
    std::map<std::string, std::string> extra = {{"PELTO_TIME", "1234567"},
                                                {"PELTO_FRAMES", std::to_string(kFrames)},
                                                {"PELTO_KEYS", "right@1-90,up@1-45,space@20"},
                                                {"PELTO_PRESENT", present}};
    if (!screenshot.empty()) extra.emplace("PELTO_SCREENSHOT", screenshot);
    return WindowEnv(extra);
  }

  // A window of ours where the program's window opens, mapped before it and
  // so beneath it, with no background: when the program's window goes, X
  // paints nothing there, and it keeps the last pixels the window showed.
  Window OpenBackdrop() {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixmap = None;
    const Window w = XCreateWindow(display_, DefaultRootWindow(display_), 100, 100, kClientWidth,
                                   kClientHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixmap, &attributes);
    XMapWindow(display_, w);
    XSync(display_, False);
    return w;
  }

  // The run's window, captured until the run ends: at most one capture a
  // tenth of a second, each one differing from the capture before.
  std::vector<Picture> CaptureUntilTheEnd(ProgramRun& run, RunResult* result) {
    std::vector<Picture> captures;
    const Window w = WaitForWindow(run, 15);
    EXPECT_NE(w, 0u) << "no window titled \"" << kWindowTitle << "\"";
    if (w != 0 && WaitForAFrame(w, 15)) {
      for (int i = 0; i < 300; ++i) {
        const Picture shown = Grab(w);
        if (shown.width == 0) {  // the window has gone
          ForgetVanished(w);
          break;
        }
        if (captures.empty() || shown.rgb != captures.back().rgb) captures.push_back(shown);
        usleep(100 * 1000);
        if (kill(run.pid(), 0) != 0) break;
      }
    }
    *result = run.Wait(30);
    return captures;
  }
};

// Which presented frames (numbered from 1) a capture shows: one frame
// exactly (newer == older), or the top rows of one over the bottom rows of
// an older one, as a window does for a moment when its image comes in bands
// (over the X connection, without shared memory). The first frame's bands
// can come over what the window held before any frame (older 0), which is
// right only for the first captures. Both are 0 when it is none of these;
// *closest gets the fewest pixels by which it differs from a frame.
struct Shown {
  int newer = 0;
  int older = 0;
};
Shown WhichFrames(const Picture& shown, const std::vector<Picture>& frames, std::size_t* closest) {
  *closest = SIZE_MAX;
  const std::size_t row = std::size_t(shown.width) * 3;
  const auto same_row = [&](const Picture& f, int y) {
    return std::memcmp(&shown.rgb[y * row], &f.rgb[y * row], row) == 0;
  };
  // For each frame, how many rows from the top and from the bottom match.
  std::vector<int> top(frames.size(), 0), bottom(frames.size(), 0);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const Picture& f = frames[k];
    if (shown.width != f.width || shown.height != f.height) continue;
    while (top[k] < f.height && same_row(f, top[k])) ++top[k];
    if (top[k] == f.height) return {int(k + 1), int(k + 1)};
    while (bottom[k] < f.height && same_row(f, f.height - 1 - bottom[k])) ++bottom[k];
    std::size_t differing = 0;
    for (std::size_t i = 0; i < f.rgb.size(); i += 3) {
      differing += shown.rgb[i] != f.rgb[i] || shown.rgb[i + 1] != f.rgb[i + 1] ||
                   shown.rgb[i + 2] != f.rgb[i + 2];
    }
    *closest = std::min(*closest, differing);
  }
  for (std::size_t n = 0; n < frames.size(); ++n) {
    for (std::size_t o = 0; o < n; ++o) {
      if (top[n] + bottom[o] >= shown.height) return {int(n + 1), int(o + 1)};
    }
  }
  if (!frames.empty() && top[0] > 0) return {1, 0};
  return {};
}

std::string Describe(const Shown& shown, std::size_t closest) {
  if (shown.newer == 0)
    return "no frame (the nearest differs in " + std::to_string(closest) + " pixels)";
  if (shown.newer == shown.older) return "frame " + std::to_string(shown.newer);
  if (shown.older == 0) return "frame 1 over the window's first contents";
  return "frame " + std::to_string(shown.newer) + " over frame " + std::to_string(shown.older);
}

TEST_F(BackBufferInWindowTest, WindowShowsTheBackBufferExactly) {
  // Paced frames are shown as they come, unpaced ones through the reader. A
  // run that writes every frame to a file holds each present until it is
  // read; one that writes none lets the window's copies run behind.
  std::vector<Picture> frames;
  for (const char* present : {"vsync", "immediate"}) {
    for (const bool sequence : {true, false}) {
      SCOPED_TRACE(std::string(present) + (sequence ? ", every frame to a file" : ", no files"));
      const std::string pattern = dir_ + "/" + present + "%04d.png";
      const Window backdrop = OpenBackdrop();
      ProgramRun run(PELTO_PROGRAM_PATH, Env(present, sequence ? pattern : ""), dir_);
      ASSERT_TRUE(run.started());
      RunResult r;
      const std::vector<Picture> captures = CaptureUntilTheEnd(run, &r);
      ASSERT_TRUE(r.exited) << r.err;
      ASSERT_EQ(r.exit_code, 0) << r.err;
      const Picture kept = Grab(backdrop);
      XDestroyWindow(display_, backdrop);

      if (sequence) {
        frames.clear();
        for (int k = 1; k <= kFrames; ++k) {
          char name[16];
          std::snprintf(name, sizeof name, "%04d.png", k);
          std::optional<Picture> frame = test::ReadScreenshotPng(dir_ + "/" + present + name);
          ASSERT_TRUE(frame.has_value()) << "frame " << k << "\n" << r.err;
          frames.push_back(std::move(*frame));
          ASSERT_GT(MeanBrightness(frames.back()), 20) << "frame " << k << " shows no world";
          if (k > 1) {
            ASSERT_NE(frames[k - 1].rgb, frames[k - 2].rgb) << "frames " << k - 1 << ", " << k;
          }
        }
      }

      // While the presents went on.
      int last_seen = 0;
      std::size_t unmatched = 0, first_unmatched_by = 0;
      for (const Picture& shown : captures) {
        std::size_t closest = 0;
        const Shown k = WhichFrames(shown, frames, &closest);
        if (k.newer == 0) {
          if (unmatched++ == 0) first_unmatched_by = closest;
          continue;
        }
        if (k.older == 0) {
          EXPECT_LE(last_seen, 1) << "the first frame's bands over the window's first contents, "
                                  << "after frame " << last_seen;
        } else {
          EXPECT_GE(k.older, last_seen) << "the window went back to an older frame";
        }
        last_seen = k.newer;
      }
      EXPECT_EQ(unmatched, 0u) << "captures that are no frame, of " << captures.size()
                               << "; the first differs from its nearest frame in "
                               << first_unmatched_by << " of " << kClientWidth * kClientHeight
                               << " pixels";
      // Paced, a run lasts a second and a half: the window shows it moving.
      if (std::string(present) == "vsync") {
        EXPECT_GE(captures.size(), 3u);
      }

      // Once the presents stopped.
      std::size_t closest = 0;
      const Shown last = WhichFrames(kept, frames, &closest);
      EXPECT_TRUE(last.newer == kFrames && last.older == kFrames)
          << "the window kept " << Describe(last, closest) << ", not the last frame, " << kFrames;
    }
  }
}

TEST_F(WindowFaultsTest, ResizedWindowShowsTheWholeFrameStretched) {
  for (const char* present : {"vsync", "immediate"}) {
    SCOPED_TRACE(present);
    const std::string shot = dir_ + "/last.png";
    ProgramRun run(PELTO_PROGRAM_PATH,
                   WindowEnv({{"PELTO_SCREENSHOT", shot}, {"PELTO_PRESENT", present}}), dir_);
    ASSERT_TRUE(run.started());
    const Window w = WaitForWindow(run, 15);
    ASSERT_NE(w, 0u) << "no window titled \"" << kWindowTitle << "\"";
    usleep(500 * 1000);
    const Picture original = Grab(w);
    ASSERT_EQ(original.width, kClientWidth);
    ASSERT_EQ(original.height, kClientHeight);
    ASSERT_GT(MeanBrightness(original), 20) << "the window shows no world";

    // Smaller, larger, and stretched unevenly; then back.
    const int sizes[][2] = {{320, 240}, {960, 720}, {960, 240}, {kClientWidth, kClientHeight}};
    for (const auto& size : sizes) {
      XResizeWindow(display_, w, size[0], size[1]);
      XFlush(display_);
      ASSERT_TRUE(WaitForSizeAndFrames(w, size[0], size[1])) << size[0] << " x " << size[1];
      const Picture resized = Grab(w);
      ASSERT_EQ(resized.width, size[0]);
      EXPECT_LT(MeanGridDifference(resized, original), 1.5)
          << "at " << size[0] << " x " << size[1] << " the frame is not the whole back buffer";
    }

    // The back buffer kept its size through the resizes.
    CloseAndExpectShot(w, run, shot, kClientWidth, kClientHeight);
  }
}

// A resize that checks nothing by picture but would break a device that
// recreated its buffers: many sizes in quick succession, down to 1 x 1.
TEST_F(WindowFaultsTest, RapidResizesDownToOnePixelKeepTheRunAlive) {
  ProgramRun run(PELTO_PROGRAM_PATH, WindowEnv({{"PELTO_STATS", "1"}}), dir_);
  ASSERT_TRUE(run.started());
  const Window w = WaitForWindow(run, 15);
  ASSERT_NE(w, 0u);
  for (int i = 0; i < 40; ++i) {
    XResizeWindow(display_, w, 1 + (i * 97) % 900, 1 + (i * 53) % 700);
    XFlush(display_);
    usleep(20 * 1000);
  }
  XResizeWindow(display_, w, 1, 1);
  XFlush(display_);
  ASSERT_TRUE(WaitForSizeAndFrames(w, 1, 1));
  XResizeWindow(display_, w, kClientWidth, kClientHeight);
  XFlush(display_);
  ASSERT_TRUE(WaitForSizeAndFrames(w, kClientWidth, kClientHeight));
  EXPECT_GT(MeanBrightness(Grab(w)), 20) << "nothing drawn after the resizes";
  SendCloseRequest(w);
  const RunResult r = run.Wait(15);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_GT(StatsFrames(r.err), 30) << r.err;
}

TEST_F(WindowFaultsTest, MovedWindowKeepsDrawingTheSameFrame) {
  ProgramRun run(PELTO_PROGRAM_PATH, WindowEnv(), dir_);
  ASSERT_TRUE(run.started());
  const Window w = WaitForWindow(run, 15);
  ASSERT_NE(w, 0u);
  usleep(500 * 1000);
  const Picture original = Grab(w);
  ASSERT_GT(MeanBrightness(original), 20);

  for (int i = 0; i < 10; ++i) XMoveWindow(display_, w, 100 + 30 * i, 100 + 20 * i);
  XMoveWindow(display_, w, 500, 400);
  XFlush(display_);
  int x = 0, y = 0;
  for (int i = 0; i < 100 && (x != 500 || y != 400); ++i) {
    usleep(20 * 1000);
    Window child = 0;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  }
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 400);
  usleep(300 * 1000);
  const Picture moved = Grab(w);
  ASSERT_EQ(moved.width, kClientWidth);
  EXPECT_LT(MeanGridDifference(moved, original), 0.5);

  SendCloseRequest(w);
  const RunResult r = run.Wait(15);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

// Frames go on while the window is minimised: the run reaches its frame
// limit and ends by itself while minimised.
TEST_F(WindowFaultsTest, MinimisedWindowKeepsPresentingToTheFrameLimit) {
  constexpr int kFrames = 240;  // four seconds at 60 Hz
  ProgramRun run(PELTO_PROGRAM_PATH,
                 WindowEnv({{"PELTO_FRAMES", std::to_string(kFrames)}, {"PELTO_STATS", "1"}}),
                 dir_);
  ASSERT_TRUE(run.started());
  const Window w = WaitForWindow(run, 15);
  ASSERT_NE(w, 0u);
  usleep(300 * 1000);
  const Picture original = Grab(w);
  ASSERT_GT(MeanBrightness(original), 20);

  const std::string ask_wm = "DISPLAY=" + display_name_ + " xdotool windowminimize " +
                             std::to_string(w) + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(ask_wm.c_str()), 0);  // no window manager: nothing happens
  Minimise(w);
  usleep(600 * 1000);
  EXPECT_FALSE(ShowsOnScreen(w));
  Restore(w);
  for (int i = 0; i < 100 && !ShowsOnScreen(w); ++i) usleep(20 * 1000);
  ASSERT_TRUE(ShowsOnScreen(w));
  usleep(300 * 1000);
  const Picture restored = Grab(w);
  ASSERT_EQ(restored.width, kClientWidth);
  EXPECT_LT(MeanGridDifference(restored, original), 0.5)
      << "the restored window shows another frame";

  Minimise(w);
  const RunResult r = run.Wait(20);
  ASSERT_TRUE(r.exited) << "the run did not reach its frame limit while minimised\n" << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(StatsFrames(r.err), kFrames) << r.err;
}

}  // namespace
}  // namespace pelto::testing
