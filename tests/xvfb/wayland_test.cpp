// The window backend on Wayland alone (no DISPLAY): weston's headless
// backend offers no input seat, which SDL's Wayland driver needs, so the run
// ends with one line and exit 1 instead of SDL's crash; weston's x11
// backend, run on the Xvfb display that run_with_xvfb.sh provides, offers
// one, and the viewer runs on it. PELTO_PROGRAM_PATH names the binary.
#include "tests/xvfb/xvfb_fixture.h"

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace pelto::testing {
namespace {

constexpr const char* kWeston = "/usr/bin/weston";

class WaylandTest : public XvfbFixture {
 protected:
  WaylandTest() : XvfbFixture("wayland") {}

  void SetUp() override {
    XvfbFixture::SetUp();
    ASSERT_TRUE(std::filesystem::exists(kWeston)) << "install Debian's weston";
  }

  // Starts weston with `backend` (its weston.ini says which) and waits for
  // its socket.
  std::unique_ptr<ProgramRun> StartWeston(const std::string& backend) {
    std::filesystem::create_directory(dir_ + "/config");
    std::ofstream(dir_ + "/config/weston.ini")
        << "[core]\nbackend=" << backend << "\nidle-time=0\n";
    std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", dir_},
                                              {"XDG_CONFIG_HOME", dir_ + "/config"}};
    if (backend == "x11-backend.so") env.emplace("DISPLAY", display_name_);
    auto weston = std::make_unique<ProgramRun>(kWeston, env, dir_);
    for (int i = 0; i < 200 && socket_.empty(); ++i) {
      usleep(50 * 1000);
      socket_ = FindSocket();
    }
    return weston;
  }

  // The socket weston made in XDG_RUNTIME_DIR (it picks the name), or "".
  std::string FindSocket() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("wayland-", 0) == 0 && entry.is_socket()) return name;
    }
    return "";
  }

  RunResult RunViewerOnWayland(std::map<std::string, std::string> extra) {
    extra.emplace("XDG_RUNTIME_DIR", dir_);
    extra.emplace("WAYLAND_DISPLAY", socket_);
    extra.emplace("PELTO_VIDEO", "window");
    return RunProgram(PELTO_PROGRAM_PATH, extra, dir_, 60);
  }

  static void Stop(ProgramRun& weston) {
    weston.Signal(SIGTERM);
    weston.Wait(10);
  }

  std::string socket_;
};

TEST_F(WaylandTest, CompositorWithoutASeatIsRefusedInOneLine) {
  std::unique_ptr<ProgramRun> weston = StartWeston("headless-backend.so");
  ASSERT_FALSE(socket_.empty()) << "weston did not start";
  const RunResult r = RunViewerOnWayland({{"PELTO_FRAMES", "5"}});
  Stop(*weston);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal << "\n" << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  int told = 0;
  for (const std::string& line : r.ErrLines()) {
    if (line.rfind("pelto:", 0) != 0) continue;
    ++told;
    EXPECT_NE(line.find("wl_seat"), std::string::npos) << line;
    EXPECT_NE(line.find("WAYLAND_DISPLAY=" + socket_), std::string::npos) << line;
  }
  EXPECT_EQ(told, 1) << r.err;
}

TEST_F(WaylandTest, ViewerRunsOnWaylandAloneWhereTheCompositorHasASeat) {
  std::unique_ptr<ProgramRun> weston = StartWeston("x11-backend.so");
  ASSERT_FALSE(socket_.empty()) << "weston did not start";
  // Under the sanitizers the leak check is off for these runs: SDL's Wayland
  // path leaves allocations in libraries it unloads at exit, which the leak
  // checker can neither attribute nor suppress by name.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // With DISPLAY set, x11 is tried first and must leave Wayland's start as
  // it found it.
  for (const char* display : {"", ":65000"}) {
    SCOPED_TRACE(display[0] == '\0' ? "no DISPLAY" : "DISPLAY names no X server");
    const std::string shot = dir_ + "/wayland.png";
    std::filesystem::remove(shot);
    std::map<std::string, std::string> env = {
        {"PELTO_FRAMES", "30"},
        {"PELTO_SCREENSHOT", shot},
        {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":detect_leaks=0"}};
    if (display[0] != '\0') env.emplace("DISPLAY", display);
    const RunResult r = RunViewerOnWayland(env);
    ASSERT_TRUE(r.exited) << "signal " << r.term_signal << "\n" << r.err;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto image = test::ReadScreenshotPng(shot);
    ASSERT_TRUE(image.has_value()) << r.err;
    EXPECT_EQ(image->width, 640);  // Wayland puts no frame around it here
    EXPECT_EQ(image->height, 480);
    // Nothing from xkbcommon, which SDL's Wayland driver starts with the
    // compose table the environment names. (libdecor may say that it found
    // no plugin to draw decorations with: that depends on what is installed.)
    for (const std::string& line : r.ErrLines()) {
      EXPECT_EQ(line.find("xkbcommon"), std::string::npos) << line;
      EXPECT_EQ(line.find("Compose"), std::string::npos) << line;
    }
  }
  Stop(*weston);
}

}  // namespace
}  // namespace pelto::testing
