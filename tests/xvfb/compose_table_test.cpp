// The compose table of X's input method on X11: the viewer reads keys and no
// text, so the table SDL's x11 driver would have Xlib parse as it starts (the
// user's ~/.XCompose or the locale's, a large file) is not read, unless the
// user names one in XCOMPOSEFILE, which is then read as usual. What the run
// opens is watched with inotify on the directories that hold the two tables.
// Runs under run_with_xvfb.sh, which provides DISPLAY. PELTO_PROGRAM_PATH
// names the binary under test.
#include "tests/xvfb/xvfb_fixture.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace pelto::testing {
namespace {

class ComposeTableTest : public XvfbFixture {
 protected:
  ComposeTableTest() : XvfbFixture("compose-table") {}

  void SetUp() override {
    XvfbFixture::SetUp();
    home_ = dir_ + "/home";
    own_ = dir_ + "/own";
    for (const std::string& d : {home_, own_}) std::filesystem::create_directory(d);
    // Valid tables, so that a run that reads one has no reason to stop early.
    for (const std::string& table : {home_ + "/.XCompose", own_ + "/Compose"}) {
      std::ofstream(table) << "# no sequences\n";
    }
  }

  // The names of the files a run with `env` opened in home_ and own_, as
  // "home/NAME" and "own/NAME".
  std::set<std::string> FilesOpenedBy(std::map<std::string, std::string> env, RunResult* r) {
    std::set<std::string> opened;
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0) << "inotify: errno " << errno;
    if (watch < 0) return opened;
    const int home_watch = inotify_add_watch(watch, home_.c_str(), IN_OPEN);
    const int own_watch = inotify_add_watch(watch, own_.c_str(), IN_OPEN);
    EXPECT_GE(home_watch, 0);
    EXPECT_GE(own_watch, 0);
    env.emplace("HOME", home_);
    env.emplace("PELTO_FRAMES", "3");
    *r = RunProgram(PELTO_PROGRAM_PATH, WindowEnv(env), dir_, 30);
    // The run has ended, so every event it caused is queued by now.
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) {
          opened.insert(std::string(event->wd == home_watch ? "home/" : "own/") + event->name);
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    close(watch);
    return opened;
  }

  std::string home_;
  std::string own_;
};

TEST_F(ComposeTableTest, OnlyATableTheUserNamesIsRead) {
  struct Case {
    const char* what;
    bool name_own_table;             // XCOMPOSEFILE=own/Compose
    std::set<std::string> expected;  // opened in home/ and own/
  };
  const Case cases[] = {
      // Xlib would take ~/.XCompose in place of the locale's table.
      {"no XCOMPOSEFILE: ~/.XCompose is not read", false, {}},
      {"XCOMPOSEFILE names a table: that one", true, {"own/Compose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> env;
    if (c.name_own_table) env.emplace("XCOMPOSEFILE", own_ + "/Compose");
    RunResult r;
    const std::set<std::string> opened = FilesOpenedBy(env, &r);
    ASSERT_TRUE(r.exited) << "signal " << r.term_signal << "\n" << r.err;
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(opened, c.expected);
  }
}

}  // namespace
}  // namespace pelto::testing
