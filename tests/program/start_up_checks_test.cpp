// Settings that cannot work are refused at start-up, before a window opens:
// a screenshot directory that cannot take the file, a file name or path
// longer than the file system takes, and the wording of the errors a user
// is most likely to meet; a headless run that nothing will end says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/program/program_run.h"

namespace pelto::testing {
namespace {

using Env = std::map<std::string, std::string>;

class StartUpCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("start-up-check-test");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

struct UnusableDirectory {
  const char* name;
  std::string path;              // under the test's directory unless absolute
  const char* reason;            // part of the one line
  const char* frames = nullptr;  // PELTO_FRAMES, when set
};

void PrintTo(const UnusableDirectory& c, std::ostream* os) { *os << c.path; }

class ScreenshotDirectoryTest : public StartUpCheckTest,
                                public ::testing::WithParamInterface<UnusableDirectory> {};

TEST_P(ScreenshotDirectoryTest, RefusedBeforeTheWindowOpens) {
  std::ofstream(dir_ + "/plain-file") << "x";
  std::filesystem::create_directory(dir_ + "/taken.png");
  std::filesystem::create_directory(dir_ + "/f0001.png");
  const std::string& path = GetParam().path;
  const std::string shot = path[0] == '/' ? path : dir_ + "/" + path;
  // A window with no display: had the run started, it would have failed
  // there (exit 1) instead.
  Env env{{"PELTO_VIDEO", "window"}, {"PELTO_SCREENSHOT", shot}};
  if (GetParam().frames != nullptr) env["PELTO_FRAMES"] = GetParam().frames;
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH, env, dir_);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal;
  EXPECT_EQ(r.exit_code, 2) << r.err;
  const auto lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_NE(lines[0].find("PELTO_SCREENSHOT=\"" + shot + "\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().reason), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotDirectoryTest,
    ::testing::Values(
        UnusableDirectory{"Missing", "missing/s.png", "does not exist"},
        UnusableDirectory{"MissingForNumbered", "missing/f%04d.png", "does not exist"},
        UnusableDirectory{"AFileNotADirectory", "plain-file/s.png", "is not a directory"},
        // A directory that even root may not write into.
        UnusableDirectory{"NotWritable", "/proc/self/s.png", "is not writable"},
        // One whose permissions let root in, but that takes no new files.
        UnusableDirectory{"TakesNoFiles", "/proc/s.png", "cannot make a file in directory /proc"},
        UnusableDirectory{"PathIsADirectory", "taken.png", "taken.png is a directory"},
        UnusableDirectory{"FirstFrameIsADirectory", "f%04d.png", "f0001.png is a directory"},
        // Names longer than the file system takes (255 bytes here): frame
        // 1's name fits where the numbered ones do, the name of the last
        // frame the run can reach does not.
        UnusableDirectory{"NameTooLong", std::string(252, 'n') + ".png",
                          "its file name is 256 bytes long, more than the 255"},
        UnusableDirectory{"LastFramesNameTooLong", std::string(250, 'n') + "%d.png",
                          "the file name for frame 10 would be 256 bytes long, more than the 255",
                          "10"},
        UnusableDirectory{"PaddedNameTooLong", std::string(232, 'n') + "%020d.png",
                          "the file name for frame 5 would be 256 bytes long", "5"},
        // With no frame count, the frame number can reach a long's largest.
        UnusableDirectory{"EndlessRunsNameTooLong", std::string(233, 'n') + "%d.png",
                          "with no PELTO_FRAMES, the file name for frame 9223372036854775807 "
                          "would be 256 bytes long"}),
    [](const ::testing::TestParamInfo<UnusableDirectory>& param) { return param.param.name; });

// A directory whose absolute path is between 3850 and 4051 bytes long,
// made under `dir` one 200-byte name at a time.
std::string MakeDeepDirectory(const std::string& dir) {
  std::string deep = dir;
  while (deep.size() <= 3850) deep += "/" + std::string(200, 'd');
  std::filesystem::create_directories(deep);
  return deep;
}

TEST_F(StartUpCheckTest, PathsLongerThanTheSystemTakesAreRefused) {
  const std::string deep = MakeDeepDirectory(dir_);
  // 4096 bytes with the file's own name, one more than the longest path:
  // the directory itself is reachable.
  const std::string plain = deep + "/" + std::string(4091 - deep.size(), 'p') + ".png";
  // 4095 bytes for frame 1, 4096 for frame 10.
  const std::string numbered = deep + "/" + std::string(4089 - deep.size(), 'p') + "%d.png";
  for (const auto& [shot, frames, reason] :
       {std::tuple<std::string, std::string, std::string>{
            plain, "1", "its path is 4096 bytes long, more than the 4095"},
        {numbered, "10", "the path for frame 10 would be 4096 bytes long, more than the 4095"}}) {
    const RunResult r = RunProgram(
        PELTO_PROGRAM_PATH,
        {{"PELTO_VIDEO", "window"}, {"PELTO_FRAMES", frames}, {"PELTO_SCREENSHOT", shot}}, dir_);
    EXPECT_EQ(r.exit_code, 2) << r.err;
    const auto lines = r.ErrLines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("pelto: PELTO_SCREENSHOT=\"" + shot + "\" is not usable: ", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find(reason), std::string::npos) << lines[0];
  }
}

TEST_F(StartUpCheckTest, NamesAndPathsAtTheLimitsAreWritten) {
  const std::string deep = MakeDeepDirectory(dir_);
  struct AtTheLimit {
    std::string shot;
    const char* frames;
    std::string last_file;
  };
  const std::string name = std::string(251, 'n') + ".png";
  // The longest path: 4095 bytes.
  const std::string path = deep + "/" + std::string(4090 - deep.size(), 'p') + ".png";
  for (const AtTheLimit& c : {
           AtTheLimit{dir_ + "/" + name, "1", dir_ + "/" + name},
           // Frame 9's name is 255 bytes.
           AtTheLimit{dir_ + "/" + std::string(250, 'n') + "%d.png", "9",
                      dir_ + "/" + std::string(250, 'n') + "9.png"},
           AtTheLimit{path, "1", path},
       }) {
    SCOPED_TRACE(c.last_file.size());
    const RunResult r = RunProgram(
        PELTO_PROGRAM_PATH,
        {{"PELTO_VIDEO", "headless"}, {"PELTO_FRAMES", c.frames}, {"PELTO_SCREENSHOT", c.shot}},
        dir_);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(c.last_file));
  }
}

TEST_F(StartUpCheckTest, FrameCountsThatAreNotPositiveSaySo) {
  for (const char* value : {"-1", "abc", "0", "+5"}) {
    const RunResult r = RunProgram(PELTO_PROGRAM_PATH,
                                   {{"PELTO_VIDEO", "headless"}, {"PELTO_FRAMES", value}}, dir_);
    EXPECT_EQ(r.exit_code, 2) << r.err;
    const auto lines = r.ErrLines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind(std::string("pelto: PELTO_FRAMES=\"") + value +
                                 "\" is not usable: not a positive whole number",
                             0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[0].find("decimal digits"), std::string::npos) << lines[0];
  }
}

TEST_F(StartUpCheckTest, RelativeScreenshotPathInAWritableDirectoryRuns) {
  const RunResult r = RunProgram(
      PELTO_PROGRAM_PATH,
      {{"PELTO_VIDEO", "headless"}, {"PELTO_FRAMES", "1"}, {"PELTO_SCREENSHOT", "s.png"}}, dir_);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The screenshot alone: the check's own file is gone.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    names.push_back(entry.path().filename());
  }
  EXPECT_EQ(names, std::vector<std::string>{"s.png"});
}

struct EndlessCase {
  const char* name;
  Env env;
  bool endless;  // runs until the test's timeout, and says so at start
};

void PrintTo(const EndlessCase& c, std::ostream* os) { *os << c.name; }

class EndlessRunTest : public StartUpCheckTest,
                       public ::testing::WithParamInterface<EndlessCase> {};

constexpr char kEndlessNotice[] =
    "pelto: headless with no PELTO_FRAMES, so this runs until interrupted (Ctrl+C); "
    "PELTO_FRAMES=N ends it after N frames";

TEST_P(EndlessRunTest, SaysSoOnceAtStart) {
  const EndlessCase& c = GetParam();
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH, c.env, dir_, c.endless ? 2.5 : 60);
  EXPECT_EQ(r.timed_out, c.endless) << r.err;
  int notices = 0;
  for (const std::string& line : r.ErrLines()) notices += line == kEndlessNotice ? 1 : 0;
  EXPECT_EQ(notices, c.endless ? 1 : 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndlessRunTest,
    ::testing::Values(
        // No display in the environment: headless by default.
        EndlessCase{"HeadlessByDefault", {}, true},
        EndlessCase{
            "KeysWithoutEscape", {{"PELTO_VIDEO", "headless"}, {"PELTO_KEYS", "left@1-9"}}, true},
        EndlessCase{"FrameCount", {{"PELTO_VIDEO", "headless"}, {"PELTO_FRAMES", "2"}}, false},
        EndlessCase{"ScriptedEscape",
                    {{"PELTO_VIDEO", "headless"}, {"PELTO_KEYS", "left@1,escape@3"}},
                    false},
        // A window that cannot open ends on its own with its own line.
        EndlessCase{"WindowAsked", {{"PELTO_VIDEO", "window"}}, false}),
    [](const ::testing::TestParamInfo<EndlessCase>& param) { return param.param.name; });

TEST_F(StartUpCheckTest, AnUnusableSettingOfAnEndlessRunKeepsItsOneLine) {
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH, {{"PELTO_PRESENT", "fast"}}, dir_);
  EXPECT_EQ(r.exit_code, 2) << r.err;
  const auto lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_EQ(lines[0].rfind("pelto: PELTO_PRESENT=\"fast\" is not usable", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace pelto::testing
