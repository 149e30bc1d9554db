// The samples as Linux programs, run headless from assets/: each draws its
// scene with nothing announced as undrawn and ends with exit code 0, and
// what each promises of its frames holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/program/program_run.h"
#include "tests/support/png_image.h"

namespace pelto::testing {
namespace {

using test::RgbImage;

// Runs a sample headless with `settings` (and command line `args`) and
// returns its last frame.
RgbImage LastFrame(const std::string& sample, std::map<std::string, std::string> settings,
                   const std::vector<std::string>& args = {}) {
  const std::string dir = MakeTempDir("samples");
  settings["PELTO_VIDEO"] = "headless";
  settings["PELTO_SCREENSHOT"] = dir + "/frame.png";
  const RunResult run = RunProgram(std::string(PELTO_SAMPLES_DIR) + "/" + sample, settings,
                                   PELTO_ASSETS_DIR, 60, args);
  EXPECT_TRUE(run.exited) << sample << " did not end";
  EXPECT_EQ(run.exit_code, 0) << sample << ": " << run.err;
  EXPECT_EQ(run.err, "") << sample << " said something on stderr";
  std::string error;
  auto frame = test::ReadPng(dir + "/frame.png", &error);
  EXPECT_TRUE(frame.has_value()) << sample << ": " << error;
  return frame ? *frame : RgbImage{};
}

struct Sample {
  const char* name;
  RgbImage::Pixel clear;  // the colour it clears to, seen in the top left corner
};

class EverySample : public ::testing::TestWithParam<Sample> {};

TEST_P(EverySample, DrawsItsFirstFrameSilentlyOverItsClearColour) {
  const RgbImage frame = LastFrame(GetParam().name, {{"PELTO_FRAMES", "1"}});
  ASSERT_EQ(frame.width, 624);
  ASSERT_EQ(frame.height, 441);
  EXPECT_EQ(frame.At(0, 0), GetParam().clear);
  // Something is drawn: a tenth of the picture at least is not the clear colour.
  int drawn = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) drawn += frame.At(x, y) == GetParam().clear ? 0 : 1;
  }
  EXPECT_GT(drawn, frame.width * frame.height / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, EverySample,
    ::testing::Values(Sample{"triangle", {16, 24, 48}}, Sample{"turning_mesh", {24, 24, 32}},
                      Sample{"lights", {10, 10, 14}}, Sample{"textured_cube", {30, 34, 40}},
                      Sample{"paint_mesh", {120, 160, 210}}, Sample{"camera", {150, 160, 175}},
                      Sample{"light_mapped_wall", {16, 18, 24}}),
    [](const ::testing::TestParamInfo<Sample>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(TriangleSample, BlendsTheCornersColoursEquallyAtItsCentroid) {
  // The corners (0, 1), (±0.95, -0.7) on the plane z = 0, seen from
  // z = -2.6 with a 45 degree field of view at aspect 624/441: the plane
  // faces the camera, so the blend is linear on the screen, and the
  // centroid (0, -0.4 / 3) lands at y_ndc = -0.1333 / (2.6 tan 22.5°) =
  // -0.1238, row (1 + 0.1238) / 2 * 441 = 247.8, pixel (312, 248). There each
  // colour weighs a third:
  // ((230 + 40 + 50) / 3, (60 + 200 + 90) / 3, (40 + 80 + 240) / 3).
  const RgbImage frame = LastFrame("triangle", {{"PELTO_FRAMES", "1"}});
  ASSERT_EQ(frame.width, 624);
  const RgbImage::Pixel centroid = frame.At(312, 248);
  EXPECT_NEAR(centroid.r, 107, 2);
  EXPECT_NEAR(centroid.g, 117, 2);
  EXPECT_NEAR(centroid.b, 120, 2);
}

TEST(TurningMeshSample, TurnsOneStepAFrameAndComesRoundIn240Frames) {
  const RgbImage first = LastFrame("turning_mesh", {{"PELTO_FRAMES", "1"}});
  const RgbImage second = LastFrame("turning_mesh", {{"PELTO_FRAMES", "2"}});
  const RgbImage round = LastFrame("turning_mesh", {{"PELTO_FRAMES", "241"}});
  EXPECT_NE(first, second);
  EXPECT_EQ(first, round);
}

TEST(CameraSample, FollowsTheKeyPressesAndSpaceGoesBackToTheStart) {
  const RgbImage start = LastFrame("camera", {{"PELTO_FRAMES", "1"}});
  const RgbImage moved =
      LastFrame("camera", {{"PELTO_KEYS", "left@2,up@4,a@6"}, {"PELTO_FRAMES", "8"}});
  const RgbImage back =
      LastFrame("camera", {{"PELTO_KEYS", "left@2,up@4,a@6,space@8"}, {"PELTO_FRAMES", "10"}});
  EXPECT_NE(start, moved);
  EXPECT_EQ(start, back);
  // A key held for many frames is one press: the picture is the same as
  // after a press of one frame.
  const RgbImage held = LastFrame("camera", {{"PELTO_KEYS", "left@2-20"}, {"PELTO_FRAMES", "22"}});
  const RgbImage pressed = LastFrame("camera", {{"PELTO_KEYS", "left@2"}, {"PELTO_FRAMES", "22"}});
  EXPECT_EQ(held, pressed);
}

// The light map's two warm pools brighten the bricks under them, and the
// two-pass path the caps' one stage would take (asked for by "passes")
// draws what the two stages draw, but for 8-bit rounding between passes.
TEST(LightMappedWallSample, TwoPassesDrawWhatTwoStagesDraw) {
  const RgbImage stages = LastFrame("light_mapped_wall", {{"PELTO_FRAMES", "1"}});
  const RgbImage passes = LastFrame("light_mapped_wall", {{"PELTO_FRAMES", "1"}}, {"passes"});
  ASSERT_EQ(stages.width, passes.width);
  ASSERT_EQ(stages.height, passes.height);
  EXPECT_NE(stages, passes) << "the paths are not one and the same";
  int near = 0;
  for (int y = 0; y < stages.height; ++y) {
    for (int x = 0; x < stages.width; ++x) {
      const RgbImage::Pixel a = stages.At(x, y), b = passes.At(x, y);
      near += std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    }
  }
  EXPECT_GT(near, stages.width * stages.height * 99 / 100);
  // The first pool's centre, a quarter in and a third down the wall, and a
  // dim corner at its bottom left.
  const RgbImage::Pixel pool = stages.At(215, 185);
  const RgbImage::Pixel dim = stages.At(130, 310);
  EXPECT_GT(pool.r, dim.r + 60);
}

TEST(TexturedCubeSample, SaysSoAndEndsWithOneWhenTheFileIsMissing) {
  const std::string empty = MakeTempDir("samples_no_tile");
  const RunResult run = RunProgram(std::string(PELTO_SAMPLES_DIR) + "/textured_cube",
                                   {{"PELTO_VIDEO", "headless"}}, empty, 60);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("tile.bmp is not in the working directory"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace pelto::testing
