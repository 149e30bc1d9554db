// PELTO_PROGRESS: the file holds the count of frames presented so far while
// the run goes on, and the last count when it ends; a file that cannot be
// made is refused at start-up.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/program/program_run.h"

namespace pelto::testing {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class ProgressFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("progress-file-test");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(ProgressFileTest, HoldsTheLastCountWhenTheRunEnds) {
  const std::string progress = dir_ + "/progress";
  const RunResult r = RunProgram(
      PELTO_PROGRAM_PATH,
      {{"PELTO_VIDEO", "headless"}, {"PELTO_FRAMES", "12"}, {"PELTO_PROGRESS", progress}},
      PELTO_ASSETS_DIR);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(progress), "12\n");
}

TEST_F(ProgressFileTest, GrowsWhileTheRunGoesOn) {
  const std::string progress = dir_ + "/progress";
  std::ofstream(progress) << "stale contents, longer than any count\n";
  ProgramRun run(PELTO_PROGRAM_PATH, {{"PELTO_VIDEO", "headless"}, {"PELTO_PROGRESS", progress}},
                 PELTO_ASSETS_DIR);
  ASSERT_TRUE(run.started());
  // The count, or -1 while the file holds anything but one decimal line:
  // the old contents before the viewer has emptied the file, or a line
  // caught half-written. Truncated at start, the old, longer contents leave
  // no tail behind the count.
  auto count = [&] {
    const std::string text = ReadFile(progress);
    if (text.size() < 2 || text.back() != '\n') return -1L;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return -1L;
    }
    return std::stol(text);
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  long first = -1;
  while (first <= 0 && run.Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    first = count();
  }
  ASSERT_GT(first, 0) << "no present was counted within 30 s";
  long later = first;
  while (later <= first && run.Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    later = count();
  }
  EXPECT_GT(later, first);
  run.Signal(SIGTERM);
  const RunResult r = run.Wait(30);
  EXPECT_EQ(r.term_signal, SIGTERM) << r.err;
  EXPECT_GE(count(), later);
}

TEST_F(ProgressFileTest, AFileThatCannotBeMadeIsRefused) {
  const std::string progress = dir_ + "/missing/progress";
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH,
                                 {{"PELTO_VIDEO", "window"}, {"PELTO_PROGRESS", progress}}, dir_);
  EXPECT_EQ(r.exit_code, 2) << r.err;
  const auto lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_NE(lines[0].find("PELTO_PROGRESS=\"" + progress + "\" is not usable"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[0].find("No such file or directory"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace pelto::testing
