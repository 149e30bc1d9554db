// The built program, run headless with PELTO_* settings: exit codes, the
// one-line errors, screenshots, the stats line, Esc from the key script and
// termination signals. PELTO_PROGRAM_PATH names the binary under test.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "tests/program/program_run.h"
#include "tests/support/case_name.h"

namespace pelto::testing {
namespace {

using Env = std::map<std::string, std::string>;

#ifdef PELTO_STAND_IN
constexpr bool kStandIn = true;
#else
constexpr bool kStandIn = false;
#endif

std::string NoTextureLine(const std::string& path) {
  return "pelto: " + path +
         ": the device could not make the texture (HRESULT 0x8876086C); drawing without it";
}

const std::regex kStatsLine(
    R"(pelto: frames=([0-9]+) first_frame_ms=[0-9]+\.[0-9]+ mean_ms=[0-9]+\.[0-9]+ )"
    R"(median_ms=[0-9]+\.[0-9]+ p99_ms=[0-9]+\.[0-9]+ fps=[0-9]+\.[0-9]+)");

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("program-test");
    ASSERT_FALSE(dir_.empty());
    // The runs start in a directory of their own that holds the viewer's two
    // files, so the loader has nothing to report and stderr holds only what
    // a test asks for; their output goes to dir_.
    cwd_ = MakeTempDir("program-test-cwd");
    ASSERT_FALSE(cwd_.empty());
    for (const char* name : {"tile.bmp", "chara.png"}) {
      std::filesystem::copy_file(std::string(PELTO_ASSETS_DIR) + "/" + name, cwd_ + "/" + name);
    }
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    std::filesystem::remove_all(cwd_);
  }

  RunResult Run(Env env, double timeout = 60) {
    env.emplace("PELTO_VIDEO", "headless");
    return RunProgram(PELTO_PROGRAM_PATH, env, cwd_, timeout);
  }

  // The lines of stderr a test asks for. The stand-in's device makes no
  // textures, so there the loader reports both files (and that is all it may
  // add); the real viewer finds them in cwd_ and reports nothing.
  static std::vector<std::string> RunLines(const RunResult& r) {
    std::vector<std::string> lines;
    for (const std::string& line : r.ErrLines()) {
      const bool loader =
          line == NoTextureLine("./tile.bmp") || line == NoTextureLine("./chara.png");
      if (!(kStandIn && loader)) lines.push_back(line);
    }
    return lines;
  }

  // The frame count of the stats line, which must be the last line of stderr.
  static long StatsFrames(const RunResult& r) {
    const auto lines = r.ErrLines();
    std::smatch m;
    if (lines.empty() || !std::regex_match(lines.back(), m, kStatsLine)) return -1;
    return std::stol(m[1]);
  }

  // Waits as long as a run just started takes to be well into its frames:
  // twice what a one-frame run takes to end on this machine now, and a
  // little, so a busy machine's slow start-up still sees frames drawn.
  void WaitWellIntoARun() {
    const RunResult one_frame = Run({{"PELTO_FRAMES", "1"}});
    ASSERT_EQ(one_frame.exit_code, 0) << one_frame.err;
    usleep(static_cast<useconds_t>((2 * one_frame.wall_seconds + 0.5) * 1e6));
  }

  std::string dir_;
  std::string cwd_;
};

TEST_F(ProgramTest, FramesScreenshotAndStats) {
  const std::string shot = dir_ + "/x.png";
  const RunResult r =
      Run({{"PELTO_FRAMES", "3"}, {"PELTO_SCREENSHOT", shot}, {"PELTO_STATS", "1"}});
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Exactly the one stats line, nothing else.
  ASSERT_EQ(RunLines(r).size(), 1u) << r.err;
  EXPECT_EQ(StatsFrames(r), 3) << r.err;
  const auto image = test::ReadScreenshotPng(shot);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 624);
  EXPECT_EQ(image->height, 441);
  // Only the screenshot in the directory: no temporary file left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(ProgramTest, ClientSizeIsTheBackBufferSize) {
  struct Case {
    const char* value;
    int width;
    int height;
  };
  // The stand-in's picture needs two pixels each way; the real device draws any size.
  const Case cases[] = {{"320x200", 320, 200}, {"1x4096", 1, 4096}, {"4096x1", 4096, 1}};
  for (const Case& c : cases) {
    if (kStandIn && (c.width < 2 || c.height < 2)) continue;
    const std::string shot = dir_ + "/sized.png";
    const RunResult r =
        Run({{"PELTO_FRAMES", "2"}, {"PELTO_SCREENSHOT", shot}, {"PELTO_CLIENT_SIZE", c.value}});
    ASSERT_TRUE(r.exited) << c.value;
    EXPECT_EQ(r.exit_code, 0) << c.value << ": " << r.err;
    EXPECT_TRUE(RunLines(r).empty()) << r.err;
    const auto image = test::ReadScreenshotPng(shot);
    ASSERT_TRUE(image.has_value()) << c.value;
    EXPECT_EQ(image->width, c.width) << c.value;
    EXPECT_EQ(image->height, c.height) << c.value;
  }
}

TEST_F(ProgramTest, NumberedScreenshotsAndStartupDetail) {
  const RunResult r = Run(
      {{"PELTO_FRAMES", "3"}, {"PELTO_SCREENSHOT", dir_ + "/frame%03d.png"}, {"PELTO_STATS", "2"}});
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(StatsFrames(r), 3) << r.err;
  const auto lines = RunLines(r);
  ASSERT_EQ(lines.size(), 2u) << r.err;
  EXPECT_EQ(lines[0].rfind("pelto: startup ", 0), 0u) << lines[0];
  for (const char* name : {"frame001.png", "frame002.png", "frame003.png"}) {
    const auto image = test::ReadScreenshotPng(dir_ + "/" + name);
    ASSERT_TRUE(image.has_value()) << name;
    EXPECT_EQ(image->width, 624);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/frame004.png"));
}

// A screenshot gets the mode any new file gets under the run's umask, one
// file or every file of a sequence. The umask is set in the child, by a
// shell that then becomes the program.
TEST_F(ProgramTest, ScreenshotsTakeTheModeTheUmaskLeaves) {
  struct Case {
    const char* umask;
    const char* mode;  // octal, as ls -l would give it
  };
  const Case cases[] = {{"002", "664"}, {"022", "644"}, {"027", "640"}, {"077", "600"}};
  struct Shot {
    const char* name;
    std::size_t files;
  };
  const Shot shots[] = {{"shot.png", 1}, {"frame%d.png", 3}};
  int run = 0;
  for (const Case& c : cases) {
    for (const Shot& shot : shots) {
      SCOPED_TRACE(std::string("umask ") + c.umask + ", " + shot.name);
      const std::string out = dir_ + "/run" + std::to_string(run++);
      ASSERT_TRUE(std::filesystem::create_directory(out));
      const RunResult r = RunProgram(
          "/bin/sh",
          {{"PELTO_VIDEO", "headless"},
           {"PELTO_FRAMES", "3"},
           {"PELTO_SCREENSHOT", out + "/" + shot.name}},
          cwd_, 60,
          {"-c", std::string("umask ") + c.umask + " && exec \"$0\"", PELTO_PROGRAM_PATH});
      ASSERT_TRUE(r.exited) << r.err;
      ASSERT_EQ(r.exit_code, 0) << r.err;
      std::size_t files = 0;
      for (const auto& entry : std::filesystem::directory_iterator(out)) {
        ++files;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(entry.status().permissions()));
        EXPECT_STREQ(mode, c.mode) << entry.path().filename();
      }
      EXPECT_EQ(files, shot.files);
    }
  }
}

TEST_F(ProgramTest, ScriptedEscapeEndsTheRunBeforeItsFrame) {
  const RunResult r = Run({{"PELTO_KEYS", "left@1-20,escape@10"}, {"PELTO_STATS", "1"}});
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(StatsFrames(r), 9) << r.err;
}

TEST_F(ProgramTest, FramesLimitWinsOverALaterEscape) {
  const RunResult r =
      Run({{"PELTO_FRAMES", "5"}, {"PELTO_KEYS", "escape@50"}, {"PELTO_STATS", "1"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(StatsFrames(r), 5) << r.err;
}

TEST_F(ProgramTest, VariablesThatAreNoSettingGetALineAndTheRunGoesOn) {
  const RunResult r = Run({{"PELTO_FRAMES", "2"},
                           {"PELTO_FRAMEZ", "5"},
                           {"PELTO_XYZZY", "1"},
                           {"PELTO_CLIENT_SIZE", "64x48"},
                           {"PELTO_STATS", "1"}});
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const auto lines = RunLines(r);
  ASSERT_EQ(lines.size(), 3u) << r.err;
  EXPECT_EQ(lines[0], "pelto: PELTO_FRAMEZ is not a setting; did you mean PELTO_FRAMES?");
  EXPECT_EQ(lines[1], "pelto: PELTO_XYZZY is not a setting");
  EXPECT_EQ(StatsFrames(r), 2) << r.err;

  // An unusable setting is the run's only line.
  const RunResult bad = Run({{"PELTO_FRAMES", "0"}, {"PELTO_FRAMEZ", "5"}});
  EXPECT_EQ(bad.exit_code, 2) << bad.err;
  ASSERT_EQ(bad.ErrLines().size(), 1u) << bad.err;
  EXPECT_EQ(bad.ErrLines()[0].rfind("pelto: PELTO_FRAMES=\"0\" is not usable", 0), 0u) << bad.err;
}

struct BadSetting {
  const char* variable;
  const char* value;
};

void PrintTo(const BadSetting& bad, std::ostream* os) {
  *os << bad.variable << "=\"" << bad.value << "\"";
}

class BadSettingTest : public ProgramTest, public ::testing::WithParamInterface<BadSetting> {};

TEST_P(BadSettingTest, ExitsTwoWithOneLineNamingIt) {
  const BadSetting& bad = GetParam();
  Env env{{bad.variable, bad.value}};
  env.emplace("PELTO_FRAMES", "1");  // should the value be taken after all, end soon
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH, env, dir_, 60);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.exit_code, 2) << r.err;
  const auto lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_NE(lines[0].find(bad.variable), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(bad.value), std::string::npos) << lines[0];
}

// Each variable with each kind of bad value that applies to it.
INSTANTIATE_TEST_SUITE_P(
    EveryVariable, BadSettingTest,
    ::testing::Values(
        BadSetting{"PELTO_VIDEO", ""}, BadSetting{"PELTO_VIDEO", "tv"},
        BadSetting{"PELTO_VIDEO", "0"}, BadSetting{"PELTO_FRAMES", ""},
        BadSetting{"PELTO_FRAMES", "0"}, BadSetting{"PELTO_FRAMES", "-1"},
        BadSetting{"PELTO_FRAMES", "abc"}, BadSetting{"PELTO_FRAMES", "99999999999999999999"},
        BadSetting{"PELTO_KEYS", ""}, BadSetting{"PELTO_KEYS", "jump@1"},
        BadSetting{"PELTO_KEYS", "left@0"}, BadSetting{"PELTO_KEYS", "left@5-2"},
        BadSetting{"PELTO_KEYS", "left@1x"}, BadSetting{"PELTO_KEYS", "left@-1"},
        BadSetting{"PELTO_KEYS", "left@99999999999999999999"}, BadSetting{"PELTO_TIME", ""},
        BadSetting{"PELTO_TIME", "-5"}, BadSetting{"PELTO_TIME", "soon"},
        BadSetting{"PELTO_TIME", "99999999999999999999"}, BadSetting{"PELTO_SCREENSHOT", ""},
        BadSetting{"PELTO_SCREENSHOT", "shot.jpg"}, BadSetting{"PELTO_SCREENSHOT", "shot%s.png"},
        BadSetting{"PELTO_SCREENSHOT", "s%d%d.png"}, BadSetting{"PELTO_PRESENT", ""},
        BadSetting{"PELTO_PRESENT", "fast"}, BadSetting{"PELTO_PRESENT", "0"},
        BadSetting{"PELTO_STATS", ""}, BadSetting{"PELTO_STATS", "yes"},
        BadSetting{"PELTO_STATS", "-1"}, BadSetting{"PELTO_STATS", "7"},
        BadSetting{"PELTO_GL_DEBUG", ""}, BadSetting{"PELTO_GL_DEBUG", "2"},
        BadSetting{"PELTO_WINDOW_PRESENT", ""}, BadSetting{"PELTO_WINDOW_PRESENT", "fast"},
        // Forms a C library number parser would take, and near misses of the words.
        BadSetting{"PELTO_FRAMES", "+5"}, BadSetting{"PELTO_FRAMES", " 5"},
        BadSetting{"PELTO_FRAMES", "1e3"}, BadSetting{"PELTO_TIME", "0x10"},
        BadSetting{"PELTO_TIME", "1.5"}, BadSetting{"PELTO_STATS", "99999999999999999999"},
        BadSetting{"PELTO_VIDEO", "Window"}, BadSetting{"PELTO_PRESENT", "vsync "},
        BadSetting{"PELTO_KEYS", "left"}, BadSetting{"PELTO_KEYS", "left@1-"},
        BadSetting{"PELTO_KEYS", "left@1,"},
        BadSetting{"PELTO_KEYS", "left@1-99999999999999999999"},
        BadSetting{"PELTO_SCREENSHOT", "shot%.png"}, BadSetting{"PELTO_SCREENSHOT", "shot%5d.png"},
        BadSetting{"PELTO_SCREENSHOT", "shot%%.png"}, BadSetting{"PELTO_SCREENSHOT", "shot%0d.png"},
        BadSetting{"PELTO_SCREENSHOT", "shot%021d.png"}, BadSetting{"PELTO_CLIENT_SIZE", ""},
        BadSetting{"PELTO_CLIENT_SIZE", "0x10"}, BadSetting{"PELTO_CLIENT_SIZE", "4097x10"},
        BadSetting{"PELTO_CLIENT_SIZE", "10x4097"}, BadSetting{"PELTO_CLIENT_SIZE", "10x"},
        BadSetting{"PELTO_CLIENT_SIZE", "x10"}, BadSetting{"PELTO_CLIENT_SIZE", "10X10"},
        BadSetting{"PELTO_CLIENT_SIZE", " 10x10"}, BadSetting{"PELTO_CLIENT_SIZE", "10x10 "},
        BadSetting{"PELTO_CLIENT_SIZE", "10x10x10"}, BadSetting{"PELTO_CLIENT_SIZE", "-10x10"}),
    [](const ::testing::TestParamInfo<BadSetting>& param) {
      return pelto::test::SettingCaseName(param.param.variable, param.param.value);
    });

TEST_F(ProgramTest, WindowWithoutADisplaySaysWhyAndExitsOne) {
  // No DISPLAY or WAYLAND_DISPLAY in the child's environment.
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH, {{"PELTO_VIDEO", "window"}}, dir_, 60);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("no display for PELTO_VIDEO=window"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, UnwritableScreenshotExitsOneAndLeavesNothing) {
  // The name is free at start-up, and the check there makes and removes a
  // file in dir_; once it has, a directory takes the name, so the image is
  // written at the end and then cannot be renamed into place.
  const int events = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(events, 0);
  ASSERT_GE(inotify_add_watch(events, dir_.c_str(), IN_DELETE), 0);
  const std::string shot = dir_ + "/taken.png";
  // Paced, so the run goes on for half a second after its first frame.
  ProgramRun run(PELTO_PROGRAM_PATH,
                 {{"PELTO_VIDEO", "headless"},
                  {"PELTO_FRAMES", "30"},
                  {"PELTO_PRESENT", "vsync"},
                  {"PELTO_SCREENSHOT", shot}},
                 cwd_);
  pollfd checked{events, POLLIN, 0};
  const int ready = poll(&checked, 1, 30 * 1000);
  close(events);
  ASSERT_EQ(ready, 1) << "the start-up check made no file in " << dir_;
  std::filesystem::create_directories(shot + "/inside");
  const RunResult r = run.Wait(60);
  ASSERT_TRUE(r.exited) << shot;
  EXPECT_EQ(r.exit_code, 1) << shot << ": " << r.err;
  const auto lines = RunLines(r);
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_NE(lines[0].find(shot), std::string::npos) << lines[0];
  // Nothing but the directory that was already there.
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    entries.push_back(e.path().filename());
  }
  EXPECT_EQ(entries, std::vector<std::string>{"taken.png"});
}

class SignalTest : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, EndsCleanlyWritesTheScreenshotThenEndsByTheSignal) {
  const std::string shot = dir_ + "/at-exit.png";
  ProgramRun run(PELTO_PROGRAM_PATH,
                 {{"PELTO_VIDEO", "headless"}, {"PELTO_SCREENSHOT", shot}, {"PELTO_STATS", "1"}},
                 dir_);
  ASSERT_TRUE(run.started());
  WaitWellIntoARun();
  run.Signal(GetParam());
  const RunResult r = run.Wait(30);
  ASSERT_FALSE(r.timed_out) << r.err;
  // As a shell sees it: 128 + the signal's number.
  EXPECT_FALSE(r.exited) << "exit code " << r.exit_code << "\n" << r.err;
  EXPECT_EQ(r.term_signal, GetParam()) << r.err;
  EXPECT_GT(StatsFrames(r), 0) << r.err;
  const auto image = test::ReadScreenshotPng(shot);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 624);
  EXPECT_EQ(image->height, 441);
}

INSTANTIATE_TEST_SUITE_P(IntTermHup, SignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(param.param == SIGINT    ? "SIGINT"
                                              : param.param == SIGTERM ? "SIGTERM"
                                                                       : "SIGHUP");
                         });

// nohup starts the viewer with SIGHUP ignored; a hangup then leaves the run
// going, and SIGTERM still ends it.
TEST_F(ProgramTest, AnIgnoredHangupStaysIgnored) {
  ProgramRun run("/usr/bin/nohup", {{"PELTO_VIDEO", "headless"}, {"PELTO_STATS", "1"}}, cwd_,
                 {PELTO_PROGRAM_PATH});
  ASSERT_TRUE(run.started());
  WaitWellIntoARun();
  run.Signal(SIGHUP);
  usleep(300 * 1000);
  run.Signal(SIGTERM);
  const RunResult r = run.Wait(30);
  ASSERT_FALSE(r.timed_out) << r.err;
  EXPECT_EQ(r.term_signal, SIGTERM) << "exited " << r.exited << " with " << r.exit_code << "\n"
                                    << r.err;
  EXPECT_GT(StatsFrames(r), 0) << r.err;
}

TEST_F(ProgramTest, ImmediatePresentsDoNotSleep) {
  const RunResult r = Run({{"PELTO_FRAMES", "200"}, {"PELTO_STATS", "1"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(StatsFrames(r), 200);
}

TEST_F(ProgramTest, VsyncHeadlessPacesAtSixtyHertz) {
  const RunResult r = Run({{"PELTO_FRAMES", "60"}, {"PELTO_PRESENT", "vsync"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The same frames unpaced measure what start-up and drawing cost on this
  // machine now, so a busy machine does not fail the checks below.
  const RunResult unpaced = Run({{"PELTO_FRAMES", "60"}, {"PELTO_PRESENT", "immediate"}});
  ASSERT_EQ(unpaced.exit_code, 0) << unpaced.err;
  // 59 intervals of 1/60 s, plus start-up; pacing at half the rate would add
  // another second.
  EXPECT_GT(r.wall_seconds, 0.9);
  EXPECT_LT(r.wall_seconds, unpaced.wall_seconds + 1.5)
      << "paced " << r.wall_seconds << " s, unpaced " << unpaced.wall_seconds << " s";
  // Paced frames cost what the same frames cost unpaced, plus a little: a
  // pacer that spins would add most of the second it waits.
  EXPECT_LT(r.cpu_seconds, 1.5 * unpaced.cpu_seconds + 0.25)
      << "paced cpu " << r.cpu_seconds << " s, unpaced cpu " << unpaced.cpu_seconds << " s";
}

}  // namespace
}  // namespace pelto::testing
