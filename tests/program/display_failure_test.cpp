// The program where the display or the GL driver it is told to use is not
// there: a named display with no server behind it, a screen the server does
// not have, a Wayland display with no compositor, a driver SDL would fall
// back to, and no EGL driver headless.
// Each ends at once with one line that says what to do, exit 1, and no
// screenshot. PELTO_PROGRAM_PATH names the binary under test.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/program/program_run.h"

// Last: Xlib defines macros (None, Bool) that the headers above use as names.
#include <X11/Xlib.h>

namespace pelto::testing {
namespace {

using Env = std::map<std::string, std::string>;

// An X display number that no server on this machine holds.
std::string UnusedXDisplay() {
  for (int n = 177;; ++n) {
    const std::string num = std::to_string(n);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + num) &&
        !std::filesystem::exists("/tmp/.X" + num + "-lock")) {
      return ":" + num;
    }
  }
}

// A socket file that nothing listens on any more, as a crashed compositor
// leaves it.
bool MakeStaleSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

// How long Xlib itself takes to find that no server answers at `display`.
// Besides the local socket it tries TCP on localhost, and looking up that
// name can take most of a second on a machine without a network; the
// viewer's own share of the run is what comes on top.
double SecondsXlibTakesToGiveUp(const std::string& display) {
  const auto start = std::chrono::steady_clock::now();
  if (Display* d = XOpenDisplay(display.c_str())) XCloseDisplay(d);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct DeadDisplay {
  const char* name;
  Env env;               // XDG_RUNTIME_DIR is the test's directory
  std::string expected;  // in the one line, besides "PELTO_VIDEO=headless"
};

// Test names and failure messages show the case by its name.
void PrintTo(const DeadDisplay& d, std::ostream* os) { *os << d.name; }

class DeadDisplayTest : public ::testing::TestWithParam<DeadDisplay> {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("dead-display");
    ASSERT_TRUE(MakeStaleSocket(dir_ + "/wayland-stale"));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The case's environment; no frame limit, so a silent fallback would run
  // until the timeout.
  Env CaseEnv() const {
    Env env = GetParam().env;
    env.emplace("XDG_RUNTIME_DIR", dir_);
    env.emplace("PELTO_SCREENSHOT", dir_ + "/shot.png");
    return env;
  }

  std::string dir_;
};

const std::string kXDisplay = UnusedXDisplay();

TEST_P(DeadDisplayTest, SaysWhatToDoInOneLineAndExitsOne) {
  // Generous: this case checks what is said; how soon is the timed case's.
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH, CaseEnv(), dir_, 30);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal << " timed out " << r.timed_out << "\n"
                        << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  const std::vector<std::string> lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_NE(lines[0].find(GetParam().expected), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("PELTO_VIDEO=headless"), std::string::npos) << lines[0];
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/shot.png"));
}

// Timed, so it runs alone with the perf label (and not in sanitizer builds,
// where loading the window system's libraries alone can take a second).
TEST_P(DeadDisplayTest, EndsWithinASecond) {
  Env env = CaseEnv();
  const double xlib_seconds = env.count("DISPLAY") ? SecondsXlibTakesToGiveUp(env["DISPLAY"]) : 0;
  // Starting the binary at all is measured by a run that stops at once.
  const RunResult start_only = RunProgram(PELTO_PROGRAM_PATH, {}, dir_, 10, {"--version"});
  ASSERT_TRUE(start_only.exited && start_only.exit_code == 0) << start_only.err;
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH, env, dir_, 10);
  ASSERT_TRUE(r.exited) << "timed out " << r.timed_out << "\n" << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_LT(r.wall_seconds, 1.0 + start_only.wall_seconds + xlib_seconds)
      << "starting the binary took " << start_only.wall_seconds << " s, Xlib alone " << xlib_seconds
      << " s\n"
      << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, DeadDisplayTest,
    ::testing::Values(DeadDisplay{"XServerGone", {{"DISPLAY", kXDisplay}}, "DISPLAY=" + kXDisplay},
                      DeadDisplay{"XServerGoneWindowAsked",
                                  {{"DISPLAY", kXDisplay}, {"PELTO_VIDEO", "window"}},
                                  "`unset DISPLAY`"},
                      DeadDisplay{"NoCompositorSocket",
                                  {{"WAYLAND_DISPLAY", "wayland-none"}},
                                  "WAYLAND_DISPLAY=wayland-none"},
                      DeadDisplay{"CompositorGone",
                                  {{"WAYLAND_DISPLAY", "wayland-stale"}},
                                  "`unset WAYLAND_DISPLAY`"},
                      DeadDisplay{"BothGone",
                                  {{"DISPLAY", kXDisplay}, {"WAYLAND_DISPLAY", "wayland-stale"}},
                                  "DISPLAY=" + kXDisplay + " and WAYLAND_DISPLAY=wayland-stale"},
                      DeadDisplay{"FallbackDriverRefused",
                                  {{"DISPLAY", kXDisplay}, {"SDL_VIDEODRIVER", "offscreen"}},
                                  "SDL_VIDEODRIVER=offscreen"}),
    [](const ::testing::TestParamInfo<DeadDisplay>& param) { return param.param.name; });

// A private X server with one screen. -displayfd lets it take a display
// number that no other server on the machine holds, and tell it; -noreset
// keeps it answering as a desktop's server does, instead of resetting when
// its last client leaves.
class OneScreenXServer {
 public:
  OneScreenXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "64x64x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd readable{fds[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&readable, 1, 30 * 1000) == 1 && read(fds[0], &c, 1) == 1 &&
           c != '\n') {
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~OneScreenXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  OneScreenXServer(const OneScreenXServer&) = delete;
  OneScreenXServer& operator=(const OneScreenXServer&) = delete;

  // ":N", or "" when Xvfb did not start.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST(MissingScreenTest, IsNamedAsSuchInOneLine) {
  const OneScreenXServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (is it installed?)";
  const std::string dir = MakeTempDir("missing-screen");
  const RunResult r = RunProgram(
      PELTO_PROGRAM_PATH,
      {{"DISPLAY", server.display() + ".3"}, {"PELTO_SCREENSHOT", dir + "/shot.png"}}, dir, 10);
  // The screen it has takes the window, so the line is about the screen.
  const RunResult on_screen_0 = RunProgram(
      PELTO_PROGRAM_PATH, {{"DISPLAY", server.display() + ".0"}, {"PELTO_FRAMES", "2"}}, dir, 30);
  const bool shot_written = std::filesystem::exists(dir + "/shot.png");
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal << " timed out " << r.timed_out << "\n"
                        << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  const std::vector<std::string> lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_NE(lines[0].find("DISPLAY=" + server.display() + ".3 (x11: the X server at " +
                          server.display() + " has no screen 3"),
            std::string::npos)
      << lines[0];
  EXPECT_FALSE(shot_written);
  EXPECT_EQ(on_screen_0.exit_code, 0) << on_screen_0.err;
}

// Headless, with no EGL driver to load: the EGL error by its name, where
// the driver comes from, and not a word about a window.
TEST(HeadlessGlTest, MissingDriverIsNamedWithItsPackages) {
  const std::string dir = MakeTempDir("no-egl-driver");
  std::filesystem::create_directory(dir + "/no-drivers");
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH,
                                 {{"PELTO_VIDEO", "headless"},
                                  {"PELTO_FRAMES", "2"},
                                  {"LIBGL_DRIVERS_PATH", dir + "/no-drivers"}},
                                 dir, 30);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("EGL_NOT_INITIALIZED"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("libegl-mesa0"), std::string::npos) << r.err;
  for (const std::string& line : r.ErrLines()) {
    if (line.rfind("pelto:", 0) == 0) {
      EXPECT_EQ(line.find("window"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace pelto::testing
