// make_assets refuses bad command lines and unwritable places with a message
// and a non-zero exit, instead of claiming success.
#include <gtest/gtest.h>

#include "tests/tools/tool_runner.h"

namespace pelto::assets::testing {
namespace {

TEST(MakeAssetsCli, WrongArgumentCountPrintsUsage) {
  ScratchDir scratch;
  for (const auto& args :
       {std::vector<std::string>{}, std::vector<std::string>{scratch.path().string(), "extra"},
        std::vector<std::string>{""}}) {
    const RunResult run = RunMakeAssets(args, scratch);
    EXPECT_EQ(run.exit_code, 2) << args.size() << " argument(s)";
    EXPECT_NE(run.error_output.find("usage: make_assets OUTDIR"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "tile.bmp"));
}

TEST(MakeAssetsCli, MissingDirectoryFailsWithReason) {
  ScratchDir scratch;
  const std::filesystem::path missing = scratch.path() / "no" / "such" / "dir";
  const RunResult run = RunMakeAssets({missing.string()}, scratch);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("cannot open"), std::string::npos) << run.error_output;
  EXPECT_NE(run.error_output.find("tile.bmp"), std::string::npos) << run.error_output;
}

TEST(MakeAssetsCli, FullDeviceIsReportedAsFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // A directory whose tile.bmp is a link to /dev/full: opening works, writing
  // fails, and that must not pass as success.
  ScratchDir scratch;
  std::error_code error;
  std::filesystem::create_symlink("/dev/full", scratch.path() / "tile.bmp", error);
  ASSERT_FALSE(error) << error.message();
  const RunResult run = RunMakeAssets({scratch.path().string()}, scratch);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("cannot write"), std::string::npos) << run.error_output;
}

}  // namespace
}  // namespace pelto::assets::testing
