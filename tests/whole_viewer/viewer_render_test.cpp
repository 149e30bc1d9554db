// The whole viewer, headless: what it draws, checked in the screenshot
// against positions worked out from the camera and the projection.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/whole_viewer/view_math.h"
#include "tests/whole_viewer/viewer_run.h"

namespace pelto::test {
namespace {

using Map = std::array<Cell, 256>;

// The first clock value from 1000 on whose map satisfies `wanted`.
std::int64_t FindTime(const std::function<bool(const Map&)>& wanted) {
  for (std::int64_t t = 1000; t < 200000; ++t)
    if (wanted(MapForTime(t))) return t;
  ADD_FAILURE() << "no map found";
  return 1000;
}

bool NoBlocks(const Map& map, int row0, int row1, int col0, int col1) {
  for (int i = row0; i <= row1; ++i)
    for (int j = col0; j <= col1; ++j)
      if (At(map, i, j) == Cell::kBlock) return false;
  return true;
}

// An untextured sprite (chara.png missing) is the white material lit by the
// light and the ambient level: 0.6 * cos(54.7°) + 0x60 / 255 = 0.7229, that is
// 184, times the fog factor, which is at least `fog` over the sprite.
bool IsBareSpriteGrey(const RgbImage::Pixel& p, double fog = 1.0) {
  return std::abs(p.r - p.g) <= 3 && std::abs(p.g - p.b) <= 3 && p.r >= 184 * fog - 4 && p.r <= 187;
}

// How many pixel centres inside the sprite's projected quad, inset by two
// pixels, show the bare sprite's grey; and how many such centres there are.
std::pair<int, int> GreyInsideSprite(const RgbImage& image, const CameraPose& camera,
                                     const D3DXMATRIX& projection, float px, float pz) {
  const double s = std::sin(double{camera.angle}) * 0.5, c = std::cos(double{camera.angle}) * 0.5;
  const ScreenPoint tl = Project(camera, projection, float(px - s), 1, float(pz + c));
  const ScreenPoint tr = Project(camera, projection, float(px + s), 1, float(pz - c));
  const ScreenPoint bl = Project(camera, projection, float(px - s), 0, float(pz + c));
  const ScreenPoint br = Project(camera, projection, float(px + s), 0, float(pz - c));
  // Seen from behind, the quad's left and right corners swap on the screen.
  const double left = std::max(std::min(tl.x, tr.x), std::min(bl.x, br.x)) + 2;
  const double right = std::min(std::max(tl.x, tr.x), std::max(bl.x, br.x)) - 2;
  const double top = std::max(tl.y, tr.y) + 2, bottom = std::min(bl.y, br.y) - 2;
  double fog = 1.0;
  for (float y : {0.0f, 1.0f}) {
    fog = std::min({fog, FogFactor(camera, float(px - s), y, float(pz + c)),
                    FogFactor(camera, float(px + s), y, float(pz - c))});
  }
  int grey = 0, total = 0;
  for (int y = int(std::ceil(top)); y <= int(std::floor(bottom)); ++y) {
    for (int x = int(std::ceil(left)); x <= int(std::floor(right)); ++x) {
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      ++total;
      grey += IsBareSpriteGrey(image.At(x, y), fog);
    }
  }
  return {grey, total};
}

TEST(SceneRenderTest, FirstSpriteStandsOnTheProjectedOrigin) {
  // No block on the sprites' cells or between them and the eye.
  const auto t = FindTime([](const Map& m) { return NoBlocks(m, 7, 10, 0, 10); });
  const auto dir = MakeRunDirectory("origin", {"tile.bmp"});
  const RunResult run = RunViewer(dir, {{"PELTO_TIME", std::to_string(t)}, {"PELTO_FRAMES", "1"}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  ASSERT_EQ(run.image.width, kBufferWidth);
  ASSERT_EQ(run.image.height, kBufferHeight);

  const CameraPose camera;
  const D3DXMATRIX perspective = ProjectionEntry(0);
  const auto [grey, total] = GreyInsideSprite(run.image, camera, perspective, 0, 0);
  EXPECT_GT(total, 1000);
  EXPECT_EQ(grey, total);

  // The sprite's feet are on the projected origin: grey just above it, grass just below.
  const ScreenPoint origin = Project(camera, perspective, 0, 0, 0);
  const int ox = int(std::lround(origin.x)), oy = int(std::lround(origin.y));
  EXPECT_TRUE(IsBareSpriteGrey(run.image.At(ox, oy - 3)));
  const auto below = run.image.At(ox, oy + 3);
  EXPECT_FALSE(IsBareSpriteGrey(below));
  EXPECT_GT(below.g, below.r);  // grass
}

TEST(SceneRenderTest, HoldingRightForAQuarterTurnTurnsTheView) {
  // The eye ends near (0, 3, -7.5): nothing between it and the sprites.
  const auto t = FindTime([](const Map& m) { return NoBlocks(m, 0, 10, 6, 10); });
  const auto dir = MakeRunDirectory("quarter", {"tile.bmp"});
  const RunResult run = RunViewer(
      dir,
      {{"PELTO_TIME", std::to_string(t)}, {"PELTO_FRAMES", "157"}, {"PELTO_KEYS", "right@1-157"}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  CameraPose camera;
  for (int frame = 0; frame < 157; ++frame) camera.angle = camera.angle + 0.01f;
  // The first sprite stays at the centre, turned to face the eye.
  const auto [grey, total] = GreyInsideSprite(run.image, camera, ProjectionEntry(0), 0, 0);
  EXPECT_GT(total, 1000);
  EXPECT_EQ(grey, total);
  // The second, at (1, 1), has moved from the left of the first to its right.
  const auto [second, second_total] = GreyInsideSprite(run.image, camera, ProjectionEntry(0), 1, 1);
  EXPECT_GT(second_total, 500);
  EXPECT_GT(second, second_total * 9 / 10);
  EXPECT_GT(Project(camera, ProjectionEntry(0), 1, 0, 1).x,
            Project(camera, ProjectionEntry(0), 0, 0, 0).x);
  const auto [old_second, old_total] =
      GreyInsideSprite(run.image, CameraPose{}, ProjectionEntry(0), 1, 1);
  EXPECT_LT(old_second, old_total / 10);
}

TEST(SceneRenderTest, PositiveDistanceShowsTheSpritesBackAndCullsThem) {
  const auto t = FindTime([](const Map& m) { return NoBlocks(m, 6, 10, 0, 12); });
  const auto dir = MakeRunDirectory("behind", {"tile.bmp"});
  const RunResult run = RunViewer(
      dir, {{"PELTO_TIME", std::to_string(t)}, {"PELTO_FRAMES", "100"}, {"PELTO_KEYS", "a@1-100"}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  CameraPose camera;
  for (int frame = 0; frame < 100; ++frame) camera.distance = camera.distance + 0.1f;
  ASSERT_GT(camera.distance, 2.4f);
  const auto [grey, total] = GreyInsideSprite(run.image, camera, ProjectionEntry(0), 0, 0);
  EXPECT_GT(total, 500);
  EXPECT_EQ(grey, 0);
}

// The width in pixels of the dark run (a block's -x face, lit by the ambient
// level only, 96 before fog) on row y around column x. The floor beside the
// face is nearly twice as bright at the same fog, so the run ends where the
// brightness leaves the face's.
int DarkRunWidth(const RgbImage& image, int x, int y) {
  const int face = image.At(x, y).r;
  if (face > 100 || face < 20) return 0;
  const auto dark = [&](int cx) {
    const auto p = image.At(cx, y);
    return std::abs(p.r - face) <= 12 && std::abs(p.r - p.g) <= 3 && std::abs(p.g - p.b) <= 3;
  };
  int l = x, r = x;
  while (l > 0 && dark(l - 1)) --l;
  while (r + 1 < image.width && dark(r + 1)) ++r;
  return r - l + 1;
}

struct FaceSpot {
  int row, column;
};

// Two lone blocks, one near and one far, whose -x faces the eye sees unhidden
// and apart from any other block's face: the only block within a row on each
// side, four cells in front and two behind. The far one keeps clear of the
// sprites' rows.
bool HasNearAndFarFaces(const Map& m, FaceSpot* near_face, FaceSpot* far_face) {
  const auto lone = [&](int i, int j) {
    if (At(m, i, j) != Cell::kBlock) return false;
    int blocks = 0;
    for (int r = i - 1; r <= i + 1; ++r)
      for (int c = j - 4; c <= j + 2; ++c)
        if (r >= 0 && r < 16 && c >= 0 && c < 16) blocks += At(m, r, c) == Cell::kBlock;
    return blocks == 1;
  };
  bool found_near = false, found_far = false;
  for (int i = 5; i <= 11; ++i) {  // z from -3 to 3
    for (int j : {4, 5}) {         // x = -4, -3
      if (!found_near && lone(i, j)) *near_face = {i, j}, found_near = true;
    }
    if (i == 7 || i == 8 || i == 9 || i == 10) continue;
    for (int j : {9, 10}) {  // x = 1, 2
      if (!found_far && lone(i, j)) *far_face = {i, j}, found_far = true;
    }
  }
  return found_near && found_far;
}

TEST(SceneRenderTest, SpaceMorphsToOrthographicWhereNearAndFarCellsHaveOneWidth) {
  FaceSpot near_face{}, far_face{};
  const auto t =
      FindTime([&](const Map& m) { return HasNearAndFarFaces(m, &near_face, &far_face); });
  HasNearAndFarFaces(MapForTime(t), &near_face, &far_face);
  const auto dir = MakeRunDirectory("ortho", {});

  const auto width_at = [&](const RgbImage& image, const D3DXMATRIX& projection, FaceSpot f) {
    const float x = float(f.column - 8) - 0.5f, z = float(f.row - 8);
    // Near the face's foot the floor beside it is at about the same fog, and
    // nearly twice as bright.
    const ScreenPoint centre = Project(CameraPose{}, projection, x, 0.2f, z);
    return DarkRunWidth(image, int(std::lround(centre.x)), int(std::lround(centre.y)));
  };

  const RunResult ortho = RunViewer(
      dir, {{"PELTO_TIME", std::to_string(t)}, {"PELTO_FRAMES", "99"}, {"PELTO_KEYS", "space@1"}});
  ASSERT_EQ(ortho.exit_code, 0) << ortho.stderr_text;
  // After a full morph the device holds entry 99: 52 pixels to a unit across.
  const D3DXMATRIX entry99 = ProjectionEntry(99);
  const int near_width = width_at(ortho.image, entry99, near_face);
  const int far_width = width_at(ortho.image, entry99, far_face);
  EXPECT_NEAR(near_width, 52, 3);
  EXPECT_NEAR(far_width, 52, 3);
  EXPECT_LE(std::abs(near_width - far_width), 2);

  // The same faces in perspective differ widely.
  const RunResult persp =
      RunViewer(dir, {{"PELTO_TIME", std::to_string(t)}, {"PELTO_FRAMES", "1"}});
  ASSERT_EQ(persp.exit_code, 0) << persp.stderr_text;
  const int near_p = width_at(persp.image, ProjectionEntry(0), near_face);
  const int far_p = width_at(persp.image, ProjectionEntry(0), far_face);
  EXPECT_GT(near_p, far_p + 20) << near_p << " vs " << far_p;
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SceneRenderTest, TheClockDecidesTheMap) {
  const auto dir = MakeRunDirectory("clock", {"tile.bmp", "chara.png"});
  const std::vector<std::pair<std::string, std::string>> at1000 = {{"PELTO_TIME", "1000"},
                                                                   {"PELTO_FRAMES", "1"}};
  ASSERT_EQ(RunViewer(dir, at1000).exit_code, 0);
  const std::string first = FileBytes(dir / "shot.png");
  ASSERT_EQ(RunViewer(dir, at1000).exit_code, 0);
  EXPECT_EQ(FileBytes(dir / "shot.png"), first);
  ASSERT_EQ(RunViewer(dir, {{"PELTO_TIME", "1001"}, {"PELTO_FRAMES", "1"}}).exit_code, 0);
  EXPECT_NE(FileBytes(dir / "shot.png"), first);
}

TEST(SceneRenderTest, WithoutImageFilesTheLitUntexturedWorldIsDrawn) {
  // Cell (row 8, column 4) at (-4, 0, 0), unhidden, 4.6 units from the eye: unfogged.
  const auto t = FindTime([](const Map& m) { return NoBlocks(m, 7, 9, 0, 5); });
  const auto dir = MakeRunDirectory("bare", {});
  const RunResult run = RunViewer(dir, {{"PELTO_TIME", std::to_string(t)}, {"PELTO_FRAMES", "2"}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const ScreenPoint p = Project(CameraPose{}, ProjectionEntry(0), -4, 0, 0);
  const auto floor = run.image.At(int(std::lround(p.x)), int(std::lround(p.y)));
  EXPECT_NEAR(floor.r, 184, 2);
  EXPECT_NEAR(floor.g, 184, 2);
  EXPECT_NEAR(floor.b, 184, 2);
  // Far cells fade to the black background: the top rows of the picture.
  const auto sky = run.image.At(kBufferWidth / 2, 2);
  EXPECT_EQ(sky.r + sky.g + sky.b, 0);
  // Halfway up the far field the fog has taken most of the light.
  const ScreenPoint far_point = Project(CameraPose{}, ProjectionEntry(0), 6, 0, 0);
  const auto fogged = run.image.At(int(std::lround(far_point.x)), int(std::lround(far_point.y)));
  const double f = FogFactor(CameraPose{}, 6, 0, 0);
  EXPECT_NEAR(fogged.r, 184 * f, 6) << "fog factor " << f;
}

}  // namespace
}  // namespace pelto::test
