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
                      Sample{"hud", {20, 28, 40}}, Sample{"stencil_mirror", {14, 16, 24}},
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

TEST(HudSample, DrawsItsScreenSpaceShapesWhereAndAsItGivesThem) {
  // The 624 x 441 window. The bar's frame spans x 31.5..332.5 and y
  // 394.5..411.5 (height - 46.5 .. - 29.5), opaque (30, 30, 30); its fill
  // runs from x 33.5 to 33.5 + 0.7 * 297 = 241.4, green (40, 200, 60) on
  // the left to yellow (230, 220, 40) on the right. The first life spans
  // 15.5..35.5 both ways, (220, 40, 50) to (150, 20, 40).
  const RgbImage frame = LastFrame("hud", {{"PELTO_FRAMES", "1"}});
  ASSERT_EQ(frame.width, 624);
  EXPECT_EQ(frame.At(300, 403), (RgbImage::Pixel{30, 30, 30}));
  EXPECT_EQ(frame.At(332, 403), (RgbImage::Pixel{30, 30, 30}));
  EXPECT_NE(frame.At(333, 403), (RgbImage::Pixel{30, 30, 30}));
  // Fill pixel x lies (x - 33.5) / 207.9 of the way along.
  auto fill = [&](int x, double left, double right) {
    const double t = (x - 33.5) / 207.9;
    return left + (right - left) * t;
  };
  for (int x : {34, 137, 241}) {
    SCOPED_TRACE(x);
    const RgbImage::Pixel p = frame.At(x, 403);
    EXPECT_NEAR(p.r, fill(x, 40, 230), 1.5);
    EXPECT_NEAR(p.g, fill(x, 200, 220), 1.5);
    EXPECT_NEAR(p.b, fill(x, 60, 40), 1.5);
  }
  EXPECT_EQ(frame.At(242, 403), (RgbImage::Pixel{30, 30, 30}));
  const RgbImage::Pixel life = frame.At(16, 16);
  EXPECT_NEAR(life.r, 220 - 70 * 0.5 / 20, 1.5);
  EXPECT_NEAR(life.g, 40 - 20 * 0.5 / 20, 1.5);
  EXPECT_NEAR(life.b, 50 - 10 * 0.5 / 20, 1.5);
  EXPECT_EQ(frame.At(15, 16), (RgbImage::Pixel{20, 28, 40}));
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

TEST(StencilMirrorSample, ShowsTheReflectionInTheMirrorAndNowhereElse) {
  // The red cube's front face, turned 0.5 rad about y, has the normal
  // (-sin 0.5, 0, -cos 0.5) = (-0.479, 0, -0.878). The sun shines along
  // (0.6, -1, 0.45) / 1.25, so the face gets N.L = 0.230 + 0.316 = 0.546;
  // its mirror image, lit by the sun mirrored in the floor, gets the same.
  // Lit red (0.85, 0.18, 0.15) under ambient (60, 60, 70) / 255 and a
  // (0.85, 0.85, 0.8) sun: (0.594, 0.126, 0.107), or (152, 32, 27).
  // The glass (0.55, 0.65, 0.8), facing up (N.L = 0.8): (0.503, 0.595,
  // 0.732), blended with alpha 0.35 over the reflection:
  // 0.35 * glass + 0.65 * red = (0.562, 0.290, 0.326), or (143, 74, 83).
  const RgbImage frame = LastFrame("stencil_mirror", {{"PELTO_FRAMES", "2"}});
  ASSERT_EQ(frame.width, 624);
  const RgbImage::Pixel face = frame.At(230, 200);
  EXPECT_NEAR(face.r, 152, 2);
  EXPECT_NEAR(face.g, 32, 2);
  EXPECT_NEAR(face.b, 27, 2);
  const RgbImage::Pixel reflected = frame.At(230, 265);
  EXPECT_NEAR(reflected.r, 143, 3);
  EXPECT_NEAR(reflected.g, 74, 3);
  EXPECT_NEAR(reflected.b, 83, 3);
  // Below the mirror's front edge, where the gold cube's reflection would
  // fall if the stencil did not stop it there, is the clear colour.
  EXPECT_EQ(frame.At(355, 345), (RgbImage::Pixel{14, 16, 24}));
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
