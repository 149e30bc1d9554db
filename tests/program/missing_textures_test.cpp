// The viewer run where its two files are missing or refused: it draws
// without them and ends as usual (exit 0), and the loader says once on
// stderr which file it could not load and why; a file it could not open is
// named with the folder it was looked for in, the working directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/program/program_run.h"

namespace pelto::testing {
namespace {

class MissingTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("missing-textures-test");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  RunResult Run() {
    return RunProgram(PELTO_PROGRAM_PATH,
                      {{"PELTO_VIDEO", "headless"},
                       {"PELTO_FRAMES", "3"},
                       {"PELTO_SCREENSHOT", dir_ + "/shot.png"}},
                      dir_);
  }

  std::string dir_;
};

TEST_F(MissingTexturesTest, BothMissingAreNamedOnceEachWithTheFolderAndTheRunSucceeds) {
  const std::string folder = std::filesystem::canonical(dir_).string();
  const RunResult r = Run();
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.ErrLines(), (std::vector<std::string>{
                              "pelto: ./tile.bmp: cannot open (No such file or directory) in " +
                                  folder + "; drawing without it",
                              "pelto: ./chara.png: cannot open (No such file or directory) in " +
                                  folder + "; drawing without it"}));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/shot.png"));
}

TEST_F(MissingTexturesTest, ARefusedFileIsNamedWithTheReasonTheOtherLoads) {
  std::filesystem::copy_file(std::string(PELTO_ASSETS_DIR) + "/tile.bmp", dir_ + "/tile.bmp");
  std::ofstream(dir_ + "/chara.png") << "\x89PNG\r\n\x1a\n but nothing after the signature";
  const RunResult r = Run();
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.ErrLines(), (std::vector<std::string>{
                              "pelto: ./chara.png: refused: corrupt, truncated or unsupported "
                              "image data; drawing without it"}));
}

}  // namespace
}  // namespace pelto::testing
