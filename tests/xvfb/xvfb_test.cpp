// The real window under Xvfb, with no window manager: the window's title,
// icon and geometry, Esc and the close request ending the run, and paced
// presents.
// Runs under run_with_xvfb.sh, which provides DISPLAY. PELTO_PROGRAM_PATH
// names the binary under test.
#include "tests/xvfb/xvfb_fixture.h"

#include <X11/Xatom.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace pelto::testing {
namespace {

class XvfbTest : public XvfbFixture {
 protected:
  XvfbTest() : XvfbFixture("xvfb-test") {}

  // Gives the window the keyboard focus (there is no window manager to do
  // it) and types Esc through the XTEST extension.
  int TypeEscape(Window w) {
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    XSync(display_, False);
    usleep(200 * 1000);
    const std::string command = "DISPLAY=" + display_name_ + " xdotool key Escape";
    return std::system(command.c_str());
  }
};

TEST_F(XvfbTest, WindowHasTheTitleAndGeometryAndEscEndsTheRun) {
  ProgramRun run(PELTO_PROGRAM_PATH, WindowEnv(), dir_);
  ASSERT_TRUE(run.started());
  const Window w = WaitForWindow(run, 15);
  ASSERT_NE(w, 0u) << "no window titled \"" << kWindowTitle << "\"";

  // Without a window manager there is no frame: the client area is the
  // whole 640 x 480 at (100, 100).
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(display_, w, &attributes), 0);
  EXPECT_EQ(attributes.width, 640);
  EXPECT_EQ(attributes.height, 480);
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 100);

  ASSERT_EQ(TypeEscape(w), 0) << "xdotool failed";
  const RunResult r = run.Wait(15);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal << " timed out " << r.timed_out << "\n"
                        << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

// The window's _NET_WM_ICON holds the icon the install puts in the icon
// theme (PELTO_ICON_PNG), pixel for pixel: width, height, then one ARGB
// value a pixel, rows from the top.
TEST_F(XvfbTest, WindowCarriesTheIcon) {
  std::ifstream in(PELTO_ICON_PNG, std::ios::binary);
  const auto icon =
      test::DecodePngRgba({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  ASSERT_TRUE(icon.has_value()) << PELTO_ICON_PNG;
  std::vector<unsigned long> expected = {static_cast<unsigned long>(icon->width),
                                         static_cast<unsigned long>(icon->height)};
  for (std::size_t i = 0; i + 3 < icon->rgba.size(); i += 4) {
    const std::uint8_t* p = &icon->rgba[i];
    expected.push_back(static_cast<unsigned long>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2]);
  }

  ProgramRun run(PELTO_PROGRAM_PATH, WindowEnv(), dir_);
  ASSERT_TRUE(run.started());
  const Window w = WaitForWindow(run, 15);
  ASSERT_NE(w, 0u) << "no window titled \"" << kWindowTitle << "\"";
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(display_, w, XInternAtom(display_, "_NET_WM_ICON", False), 0,
                               1 << 20, False, XA_CARDINAL, &type, &format, &count, &after, &data),
            Success);
  // Format 32 comes back as longs, whatever their size, and Xlib extends
  // their sign: each value is the low 32 bits.
  std::vector<unsigned long> got;
  for (unsigned long i = 0; data != nullptr && i < count; ++i) {
    got.push_back(reinterpret_cast<const unsigned long*>(data)[i] & 0xFFFFFFFFul);
  }
  if (data != nullptr) XFree(data);
  EXPECT_EQ(format, 32);
  EXPECT_EQ(after, 0u);
  ASSERT_GE(got.size(), 2u) << "no _NET_WM_ICON";
  EXPECT_EQ(got[0], expected[0]);
  EXPECT_EQ(got[1], expected[1]);
  std::size_t differ = 0;
  while (differ < std::min(got.size(), expected.size()) && got[differ] == expected[differ]) {
    ++differ;
  }
  EXPECT_TRUE(got == expected) << "the icon's pixels differ from value " << differ << ": "
                               << std::hex << (differ < got.size() ? got[differ] : 0) << " for "
                               << (differ < expected.size() ? expected[differ] : 0);

  SendCloseRequest(w);
  const RunResult r = run.Wait(15);
  ASSERT_TRUE(r.exited) << "timed out " << r.timed_out << "\n" << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(XvfbTest, CloseRequestEndsTheRun) {
  ProgramRun run(PELTO_PROGRAM_PATH, WindowEnv({{"PELTO_STATS", "1"}}), dir_);
  ASSERT_TRUE(run.started());
  const Window w = WaitForWindow(run, 15);
  ASSERT_NE(w, 0u);
  usleep(300 * 1000);  // a few frames in
  SendCloseRequest(w);
  const RunResult r = run.Wait(15);
  ASSERT_TRUE(r.exited) << "timed out " << r.timed_out << "\n" << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("pelto: frames="), std::string::npos) << r.err;
}

// Pixels that differ by more than 40 in some channel, out of all.
double DifferingShare(const std::string& a, const std::string& b) {
  const auto ia = test::ReadScreenshotPng(a), ib = test::ReadScreenshotPng(b);
  if (!ia || !ib || ia->width != ib->width || ia->height != ib->height) return -1;
  const std::vector<std::uint8_t>& pa = ia->rgb;
  const std::vector<std::uint8_t>& pb = ib->rgb;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < pa.size(); i += 3) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(int(pa[i + c]) - int(pb[i + c])) > 40) {
        ++differing;
        break;
      }
    }
  }
  return static_cast<double>(differing) / static_cast<double>(pa.size() / 3);
}

TEST_F(XvfbTest, RealKeysTurnTheViewAndSpaceMorphsIt) {
  if (!PELTO_PROGRAM_DRAWS_THE_WORLD) GTEST_SKIP() << "this program draws no world to turn";
  // The same map three times, 120 frames at 60 Hz each: untouched, with Right
  // held for a while, and with one press of Space.
  const auto run_with = [&](const std::string& name, const std::string& xdotool_keys) {
    const std::string shot = dir_ + "/" + name + ".png";
    ProgramRun run(
        PELTO_PROGRAM_PATH,
        WindowEnv({{"PELTO_TIME", "1000"}, {"PELTO_FRAMES", "120"}, {"PELTO_SCREENSHOT", shot}}),
        dir_);
    EXPECT_TRUE(run.started());
    const Window w = WaitForWindow(run, 15);
    EXPECT_NE(w, 0u);
    if (w != 0 && !xdotool_keys.empty()) {
      // Keys count only once the window has the focus and the program has
      // seen it take it.
      XSetInputFocus(display_, w, RevertToParent, CurrentTime);
      XSync(display_, False);
      for (int i = 0; i < 40; ++i) {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(display_, &focused, &revert);
        if (focused == w) break;
        usleep(50 * 1000);
      }
      usleep(300 * 1000);
      const std::string command = "DISPLAY=" + display_name_ + " xdotool " + xdotool_keys;
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    const RunResult r = run.Wait(20);
    EXPECT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return shot;
  };
  const std::string still = run_with("still", "");
  const std::string still_again = run_with("still_again", "");
  const std::string turned = run_with("turned", "keydown Right sleep 0.5 keyup Right");
  const std::string morphed = run_with("morphed", "key space");

  EXPECT_EQ(DifferingShare(still, still_again), 0.0);  // only the keys change the picture
  EXPECT_GT(DifferingShare(still, turned), 0.05);
  EXPECT_GT(DifferingShare(still, morphed), 0.05);
  EXPECT_GT(DifferingShare(turned, morphed), 0.05);
}

TEST_F(XvfbTest, TermIntAndHupEndTheWindowedRunCleanlyThenByTheSignal) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    const std::string shot = dir_ + "/signal.png";
    std::filesystem::remove(shot);
    ProgramRun run(PELTO_PROGRAM_PATH,
                   WindowEnv({{"PELTO_SCREENSHOT", shot}, {"PELTO_STATS", "1"}}), dir_);
    ASSERT_TRUE(run.started());
    ASSERT_NE(WaitForWindow(run, 15), 0u);
    usleep(500 * 1000);  // a few frames in
    run.Signal(signal_number);
    const RunResult r = run.Wait(15);
    ASSERT_FALSE(r.timed_out) << r.err;
    EXPECT_EQ(r.term_signal, signal_number) << "exit code " << r.exit_code << "\n" << r.err;
    EXPECT_NE(r.err.find("pelto: frames="), std::string::npos) << r.err;  // teardown ran
    const auto image = test::ReadScreenshotPng(shot);
    ASSERT_TRUE(image.has_value());
    EXPECT_GT(image->width, 0);
  }
}

// A figure of the stats line on `err` ("fps", "median_ms"), or -1.
double StatsFigure(const std::string& err, const std::string& name) {
  const std::size_t line = err.find("pelto: frames=");
  if (line == std::string::npos) return -1;
  const std::size_t at = err.find(" " + name + "=", line);
  if (at == std::string::npos) return -1;
  return std::strtod(err.c_str() + at + name.size() + 2, nullptr);
}

// Xvfb does not sync and llvmpipe's swap does not wait, on either path
// (copied frames, or swapped with PELTO_WINDOW_PRESENT=swap): the run's sleep
// is the one pacer, and it must hold the rate to the 60 Hz the display
// reports, not let it run at the hundreds of frames the window draws.
TEST_F(XvfbTest, VsyncPacesPresentsWithoutSpinning) {
  // The same frames unpaced, measured at the same moment: what drawing them
  // costs on this machine now, the driver's own threads included.
  const RunResult unpaced = RunProgram(
      PELTO_PROGRAM_PATH,
      WindowEnv({{"PELTO_FRAMES", "120"}, {"PELTO_PRESENT", "immediate"}, {"PELTO_STATS", "1"}}),
      dir_, 30);
  ASSERT_TRUE(unpaced.exited) << unpaced.err;
  const RunResult r = RunProgram(
      PELTO_PROGRAM_PATH,
      WindowEnv({{"PELTO_FRAMES", "120"}, {"PELTO_PRESENT", "vsync"}, {"PELTO_STATS", "1"}}), dir_,
      60);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // 120 frames at the display's rate, or as fast as a machine too busy for
  // 60 Hz draws them.
  EXPECT_GT(r.wall_seconds, 1.5) << r.err;
  EXPECT_LT(r.wall_seconds, std::max(2.0, unpaced.wall_seconds) * 1.4 + 0.5)
      << "paced " << r.wall_seconds << " s, unpaced " << unpaced.wall_seconds << " s\n"
      << r.err;
  // About 60 frames a second between presents; a sleep on a grid keeps the
  // median on the period (16.7 ms) and cannot make it shorter.
  EXPECT_LE(StatsFigure(r.err, "fps"), 62.0) << r.err;
  EXPECT_GE(StatsFigure(r.err, "median_ms"), 16.0) << r.err;
  // Immediate presents are not paced at all: faster than the refresh.
  EXPECT_GT(StatsFigure(unpaced.err, "fps"), 75.0) << unpaced.err;
  // Sleeps, not a busy wait: about the CPU of the unpaced run, where
  // spinning would add most of a core for the whole run.
  EXPECT_LT(r.cpu_seconds, 1.5 * unpaced.cpu_seconds + 0.5)
      << "paced cpu " << r.cpu_seconds << " s over " << r.wall_seconds << " s; unpaced cpu "
      << unpaced.cpu_seconds << " s\n"
      << r.err;
}

TEST_F(XvfbTest, DefaultsToTheWindowWhenADisplayIsSet) {
  // No PELTO_VIDEO: DISPLAY alone chooses the window.
  ProgramRun run(PELTO_PROGRAM_PATH, {{"DISPLAY", display_name_}}, dir_);
  ASSERT_TRUE(run.started());
  const Window w = WaitForWindow(run, 15);
  EXPECT_NE(w, 0u);
  run.Signal(SIGTERM);
  const RunResult r = run.Wait(15);
  EXPECT_EQ(r.term_signal, SIGTERM) << "exit code " << r.exit_code << "\n" << r.err;
}

}  // namespace
}  // namespace pelto::testing
