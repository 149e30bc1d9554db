// What the program does with its command line: -h/--help and -V/--version
// are answered on stdout before the settings are read or a window opens
// (exit 1 when stdout does not take the answer); every other argument is
// ignored, one that looks like an option with a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/program/program_run.h"

namespace pelto::testing {
namespace {

using Env = std::map<std::string, std::string>;

// Runs the real binary as a child process in a fresh temporary directory and judges it by exit
// code, stdout and stderr. RunWithArgs passes settings that can't work, so a run that ends with 0
// shows the option was answered before they were read. The test of ignored arguments calls
// RunProgram itself, with settings that let the program start and finish.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("command-line-test");
    // MakeTempDir returns an empty string when it fails, and no run should start without its
    // directory.
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A window backend with no display and an unusable setting: had the
  // program gone on to start, it would have failed (exit 1 or 2).
  RunResult RunWithArgs(const std::vector<std::string>& args) {
    return RunProgram(PELTO_PROGRAM_PATH, {{"PELTO_VIDEO", "window"}, {"PELTO_FRAMES", "soon"}},
                      dir_, 30, args);
  }

  std::string dir_;
};

TEST_F(CommandLineTest, HelpNamesTheKeysSettingsAndFilesAndStopsThere) {
  // The option is found wherever it stands, also after a plain word or an unknown option. In the
  // last case stderr must still be empty, so -x gets no warning once help is answered.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
        std::vector<std::string>{"extra", "--help"}, std::vector<std::string>{"-x", "-h"}}) {
    SCOPED_TRACE(args.back());
    const RunResult r = RunWithArgs(args);
    ASSERT_TRUE(r.exited) << "signal " << r.term_signal;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // With a start position of 0, rfind matches only at the beginning, so this checks that the
    // text starts with the usage line.
    EXPECT_EQ(r.out.rfind("Usage: pelto", 0), 0u) << r.out;
    // Each entry must appear in the help exactly as written, spaces included. The two adjacent
    // literals with the key names join into one entry, "left right up down a z space escape".
    for (const char* word : {"PELTO_VIDEO",
                             "window|headless",
                             "PELTO_FRAMES",
                             "PELTO_KEYS",
                             "left right up down a z "
                             "space escape",
                             "PELTO_TIME",
                             "PELTO_SCREENSHOT",
                             "%0Nd",
                             "PELTO_PRESENT",
                             "vsync|immediate",
                             "PELTO_STATS",
                             "0|1|2",
                             "0 off",
                             "PELTO_GL_DEBUG",
                             "PELTO_WINDOW_PRESENT",
                             "auto|copy|swap",
                             "PELTO_CLIENT_SIZE",
                             "./tile.bmp",
                             "./chara.png",
                             "Esc",
                             "Space",
                             "Right / Left",
                             "Up / Down",
                             "A / Z"}) {
      EXPECT_NE(r.out.find(word), std::string::npos) << "missing \"" << word << "\" in\n" << r.out;
    }
  }
}

TEST_F(CommandLineTest, VersionIsTheProjectVersion) {
  for (const char* arg : {"--version", "-V"}) {
    const RunResult r = RunWithArgs({arg});
    ASSERT_TRUE(r.exited) << arg << ": signal " << r.term_signal;
    EXPECT_EQ(r.exit_code, 0) << arg << ": " << r.err;
    // Compares all of stdout, so any extra line or a missing newline fails.
    EXPECT_EQ(r.out, std::string("pelto ") + PELTO_EXPECTED_VERSION + "\n") << arg;
    EXPECT_EQ(r.err, "") << arg;
  }
}

struct LostAnswer {
  const char* arg;
  const char* redirect;  // of the shell that starts the program
  const char* line;      // the one stderr line
};

TEST_F(CommandLineTest, AnAnswerThatCannotBeWrittenExitsOneSayingWhy) {
  for (const LostAnswer& c : {
           LostAnswer{"--help", ">/dev/full",
                      "pelto: cannot write the usage: No space left on device"},
           LostAnswer{"-V", ">/dev/full",
                      "pelto: cannot write the version: No space left on device"},
           LostAnswer{"-h", ">&-", "pelto: cannot write the usage: Bad file descriptor"},
       }) {
    SCOPED_TRACE(std::string(c.arg) + " " + c.redirect);
    // The shell sets up the program's stdout, then becomes the program.
    const RunResult r = RunProgram(
        "/bin/sh", {}, dir_, 30,
        {"-c", std::string("exec \"$0\" \"$1\" ") + c.redirect, PELTO_PROGRAM_PATH, c.arg});
    ASSERT_TRUE(r.exited) << "signal " << r.term_signal;
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.ErrLines(), std::vector<std::string>{c.line}) << r.err;
  }
}

// The lines of stderr that are about options.
std::vector<std::string> OptionLines(const RunResult& r) {
  std::vector<std::string> lines;
  for (const std::string& line : r.ErrLines()) {
    // Selects by the word "option" alone, so other lines on stderr don't disturb the comparison.
    if (line.find("option") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST_F(CommandLineTest, OtherArgumentsAreIgnoredAndOptionsAmongThemWarnedAbout) {
  // "-" is no option; after "--" nothing is one, so even --help is ignored.
  const RunResult r = RunProgram(
      PELTO_PROGRAM_PATH, {{"PELTO_VIDEO", "headless"}, {"PELTO_FRAMES", "1"}}, dir_, 60,
      {"--verbose", "help", "-x", "-", "--helpme", "-\x1b[2J", "--", "-y", "--help", "-V"});
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // Ten arguments give four warnings, in the order given. "help" and "-" pass silently, --helpme
  // is not taken as --help, and the four from "--" on are neither obeyed nor warned about. The
  // escape byte in the last warning is printed as "?", so an argument can't send control sequences
  // to the terminal.
  EXPECT_EQ(OptionLines(r),
            (std::vector<std::string>{"pelto: ignoring unknown option --verbose (see --help)",
                                      "pelto: ignoring unknown option -x (see --help)",
                                      "pelto: ignoring unknown option --helpme (see --help)",
                                      "pelto: ignoring unknown option -?[2J (see --help)"}))
      << r.err;
}

TEST_F(CommandLineTest, AnUnusableSettingKeepsItsOneLine) {
  const RunResult r = RunWithArgs({"-x"});
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal;
  EXPECT_EQ(r.exit_code, 2) << r.err;
  const auto lines = r.ErrLines();
  // The bad setting is the only thing reported: -x, which gets a warning in a run that starts,
  // adds no second line here.
  ASSERT_EQ(lines.size(), 1u) << r.err;
  // Only the beginning of the line is fixed; what follows it may change without breaking the test.
  EXPECT_EQ(lines[0].rfind("pelto: PELTO_FRAMES=\"soon\" is not usable", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace pelto::testing
