// The built viewer, headless, with a hostile file in the place of tile.bmp or
// chara.png: it must run to its end (exit 0) within a memory bound, leave that
// texture unset and still draw the world, the other texture loaded as usual.
// A missing texture shows as the bare lit material: grey 184, that is
// 0.6 * cos(54.7°) + 0x60 / 255 = 0.7229, where the fog does not reach.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/hostile/guarded_run.h"
#include "tests/hostile/image_bytes.h"
#include "tests/whole_viewer/view_math.h"
#include "tests/whole_viewer/viewer_run.h"

namespace pelto::test {
namespace {

namespace fs = std::filesystem;

// Peak resident memory allowed for a run with a hostile file. A normal run
// with the real assets peaks near 100 MiB on llvmpipe (the driver's JIT
// included); the bound leaves room for a decoder that takes the memory of the
// largest accepted image (64 MiB) before it finds the data short, and none
// for one that believes a header's huge size.
constexpr long kPeakRssBoundKib = 300 * 1024;
// The largest picture the loader accepts (2^24 pixels, 64 MiB decoded) costs
// its decoded pixels, the mip chain and the driver's copy: about 275 MiB in
// all here.
constexpr long kLargestPictureBoundKib = 384 * 1024;
// A viewer built with AddressSanitizer holds far more (shadow memory, and
// freed blocks kept in quarantine), so there the bounds are not checked.
#ifdef PELTO_SANITIZED_VIEWER
constexpr bool kCheckMemoryBounds = false;
#else
constexpr bool kCheckMemoryBounds = true;
#endif

void ExpectPeakUnder(const GuardedResult& run, long bound_kib) {
  if (!kCheckMemoryBounds) return;
  EXPECT_LT(run.peak_rss_kib, bound_kib) << "peak resident memory, KiB";
}

enum class Target { kTile, kChara };

const char* FileName(Target target) { return target == Target::kTile ? "tile.bmp" : "chara.png"; }

Bytes Asset(const char* name) { return ReadBytes(std::string(PELTO_ASSETS_DIR) + "/" + name); }

// A map with no block in rows 7 to 10, columns 0 to 10 (between the eye and
// the sprites), and grass on the cell at (-4, 0, 0), 4.6 units from the eye:
// unfogged.
std::int64_t ClearViewTime() {
  for (std::int64_t t = 1000; t < 200000; ++t) {
    const auto map = MapForTime(t);
    bool clear = At(map, 8, 4) == Cell::kGrass;
    for (int i = 7; i <= 10 && clear; ++i)
      for (int j = 0; j <= 10 && clear; ++j) clear = At(map, i, j) != Cell::kBlock;
    if (clear) return t;
  }
  return -1;
}

bool IsBareGrey(const RgbImage::Pixel& p, double fog) {
  return std::abs(p.r - p.g) <= 3 && std::abs(p.g - p.b) <= 3 && p.r >= 184 * fog - 4 && p.r <= 187;
}

RgbImage::Pixel FloorPixel(const RgbImage& image) {
  const ScreenPoint p = Project(CameraPose{}, ProjectionEntry(0), -4, 0, 0);
  return image.At(int(std::lround(p.x)), int(std::lround(p.y)));
}

// Pixel centres inside the first sprite's quad (at the origin, seen at angle
// 0), two pixels in from its edges: how many show the bare grey, of how many.
std::pair<int, int> BareGreyInFirstSprite(const RgbImage& image) {
  const CameraPose camera;
  const D3DXMATRIX projection = ProjectionEntry(0);
  const ScreenPoint top_left = Project(camera, projection, 0, 1, 0.5f);
  const ScreenPoint bottom_right = Project(camera, projection, 0, 0, -0.5f);
  const ScreenPoint bottom_left = Project(camera, projection, 0, 0, 0.5f);
  const double fog = std::min(FogFactor(camera, 0, 1, 0.5f), FogFactor(camera, 0, 0, 0.5f));
  int grey = 0, total = 0;
  const int top = int(std::ceil(top_left.y + 2));
  const int bottom = int(std::floor(std::min(bottom_left.y, bottom_right.y) - 2));
  for (int y = top; y <= bottom; ++y) {
    for (int x = int(std::ceil(top_left.x + 2)); x <= int(std::floor(bottom_right.x - 2)); ++x) {
      ++total;
      grey += IsBareGrey(image.At(x, y), fog);
    }
  }
  return {grey, total};
}

struct HostileCase {
  std::string name;
  Target target;
  std::function<void(const fs::path& file)> make;
};

// The case's test name, for GoogleTest's messages (the default prints the
// object's bytes, which change from build to build).
std::string CaseTestName(const HostileCase& c) {
  return (c.target == Target::kTile ? "Tile_" : "Chara_") + c.name;
}
void PrintTo(const HostileCase& c, std::ostream* os) { *os << CaseTestName(c); }

void Write(const fs::path& file, const Bytes& bytes) { ASSERT_TRUE(WriteBytes(file, bytes)); }

Bytes Prefix(Bytes bytes, std::size_t n) {
  bytes.resize(std::min(n, bytes.size()));
  return bytes;
}

// RLE8 data for a 16 x 16 bitmap: the given codes after `full_rows` complete rows.
Bytes Rle8(int full_rows, const Bytes& tail) {
  Bytes data;
  for (int row = 0; row < full_rows; ++row) data.insert(data.end(), {16, 1, 0, 0});
  data.insert(data.end(), tail.begin(), tail.end());
  return data;
}

BmpFields Rle8Bitmap(const Bytes& data) {
  BmpFields f;
  f.bits_per_pixel = 8;
  f.compression = 1;
  f.palette_entries = 256;
  f.pixels = data;
  return f;
}

BmpFields Rgb24(std::int32_t width, std::int32_t height) {
  BmpFields f;
  f.width = width;
  f.height = height;
  f.pixels.assign(16 * 16 * 3, 0x80);
  return f;
}

// chara.png with one byte of the named chunk's CRC flipped.
Bytes PngWithBadCrc(const char* chunk_type) {
  Bytes png = Asset("chara.png");
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                               (std::size_t{png[at + 2]} << 8) | png[at + 3];
    if (std::equal(chunk_type, chunk_type + 4, png.begin() + long(at) + 4)) {
      png[at + 8 + length] ^= 0x5A;
      return png;
    }
    at += 12 + length;
  }
  ADD_FAILURE() << "chara.png has no " << chunk_type;
  return png;
}

// A PNG whose header claims width x height RGBA pixels, followed by `rows`
// rows of zeros (only as many as really fit in memory here).
Bytes PngClaiming(std::uint32_t width, std::uint32_t height, std::uint32_t rows) {
  return BuildPng(width, height, 8, 6, Bytes(std::size_t{rows} * (std::size_t{width} * 4 + 1), 0));
}

// Cases that make sense for either file: the file system's oddities.
std::vector<HostileCase> PlaceCases(Target target) {
  return {
      {"EmptyFile", target, [](const fs::path& f) { Write(f, {}); }},
      {"Directory", target, [](const fs::path& f) { fs::create_directory(f); }},
      {"NoReadPermission", target,
       [target](const fs::path& f) {
         Write(f, Asset(FileName(target)));
         fs::permissions(f, fs::perms::none);
       }},
      {"SymlinkLoop", target,
       [](const fs::path& f) {
         fs::create_symlink("loop", f);
         fs::create_symlink(f.filename(), f.parent_path() / "loop");
       }},
      {"Fifo", target, [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0666), 0); }},
      {"LinkToDevZero", target, [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"SparseFourGiB", target,
       [](const fs::path& f) {
         Write(f, Asset(FileName(Target::kTile)));
         fs::resize_file(f, std::uintmax_t{4} << 30);
       }},
  };
}

std::vector<HostileCase> AllCases() {
  std::vector<HostileCase> cases = PlaceCases(Target::kTile);
  const std::vector<HostileCase> chara = PlaceCases(Target::kChara);
  cases.insert(cases.end(), chara.begin(), chara.end());
  const auto bmp = [&](std::string name, std::function<Bytes()> bytes) {
    cases.push_back(
        {std::move(name), Target::kTile, [bytes](const fs::path& f) { Write(f, bytes()); }});
  };
  const auto png = [&](std::string name, std::function<Bytes()> bytes) {
    cases.push_back(
        {std::move(name), Target::kChara, [bytes](const fs::path& f) { Write(f, bytes()); }});
  };
  bmp("TruncatedHeader", [] { return Prefix(Asset("tile.bmp"), 30); });
  bmp("TruncatedPixelData", [] { return Prefix(Asset("tile.bmp"), 50000); });
  bmp("Claims65535x65535", [] { return BuildBmp(Rgb24(65535, 65535)); });
  bmp("NegativeWidth", [] { return BuildBmp(Rgb24(-16, 16)); });
  bmp("MostNegativeHeight", [] { return BuildBmp(Rgb24(16, INT32_MIN)); });
  bmp("PaletteCountAboveDepth", [] {
    BmpFields f;
    f.bits_per_pixel = 8;
    f.colors_used = 1000;
    f.palette_entries = 256;
    f.pixels.assign(16 * 16, 1);
    return BuildBmp(f);
  });
  bmp("PaletteLongerThanFile", [] {
    BmpFields f;
    f.bits_per_pixel = 8;
    f.colors_used = 256;
    f.palette_entries = 16;
    return BuildBmp(f);
  });
  bmp("RleRunPastRowEnd", [] { return BuildBmp(Rle8Bitmap(Rle8(3, {200, 1, 0, 1}))); });
  bmp("RleRowsPastLastRow", [] { return BuildBmp(Rle8Bitmap(Rle8(16, {4, 1, 0, 1}))); });
  bmp("RleDeltaPastImage", [] { return BuildBmp(Rle8Bitmap(Rle8(2, {0, 2, 3, 40, 0, 1}))); });
  bmp("RleLiteralPastData", [] { return BuildBmp(Rle8Bitmap(Rle8(15, {0, 16, 1, 2, 3, 4}))); });
  bmp("RleWithoutEndMark", [] { return BuildBmp(Rle8Bitmap(Rle8(10, {}))); });
  png("PngBadHeaderCrc", [] { return PngWithBadCrc("IHDR"); });
  png("PngBadDataCrc", [] { return PngWithBadCrc("IDAT"); });
  png("PngTruncated", [] { return Prefix(Asset("chara.png"), 1000); });
  png("PngClaims65535x65535", [] { return PngClaiming(65535, 65535, 1); });
  png("PngClaimsLargestSize", [] { return PngClaiming(0x7FFFFFFF, 0x7FFFFFFF, 0); });
  png("PngClaims4096SquareWithOneRow", [] { return PngClaiming(4096, 4096, 1); });
  return cases;
}

class HostileFileTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  static void SetUpTestSuite() { time_ = ClearViewTime(); }
  static std::int64_t time_;
};
std::int64_t HostileFileTest::time_ = -1;

TEST_P(HostileFileTest, RunEndsWellWithTheTextureUnsetAndTheWorldDrawn) {
  ASSERT_GT(time_, 0) << "no map with a clear view";
  const HostileCase& c = GetParam();
  const fs::path dir = MakeOpenRunDirectory(c.name + "_" + FileName(c.target));
  for (const Target t : {Target::kTile, Target::kChara}) {
    if (t != c.target) {
      ASSERT_TRUE(WriteBytes(dir / FileName(t), Asset(FileName(t))));
    }
  }
  c.make(dir / FileName(c.target));
  if (HasFatalFailure()) return;

  const GuardedResult run =
      RunViewerGuarded(dir, {{"PELTO_TIME", std::to_string(time_)}, {"PELTO_FRAMES", "2"}}, 60);
  ASSERT_FALSE(run.timed_out) << run.stderr_text;
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  ExpectPeakUnder(run, kPeakRssBoundKib);
  RecordProperty("peak_rss_kib", std::to_string(run.peak_rss_kib));
  ASSERT_EQ(run.image.width, kBufferWidth) << "no screenshot\n" << run.stderr_text;
  ASSERT_EQ(run.image.height, kBufferHeight);

  const RgbImage::Pixel floor = FloorPixel(run.image);
  const auto [grey, total] = BareGreyInFirstSprite(run.image);
  ASSERT_GT(total, 1000);
  if (c.target == Target::kTile) {
    EXPECT_NEAR(floor.r, 184, 2);
    EXPECT_NEAR(floor.g, 184, 2);
    EXPECT_NEAR(floor.b, 184, 2);
    EXPECT_LT(grey, total / 2) << "the sprite lost its texture too";
  } else {
    EXPECT_EQ(grey, total) << "the sprite is not the bare material";
    EXPECT_GT(floor.g, floor.r + 10) << "the floor lost its texture too";
  }
  RemoveRunDirectory(dir);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& param_info) {
                           return CaseTestName(param_info.param);
                         });

// The checks above tell the two looks apart: with both real files the floor
// is grass and the sprite shows its picture.
TEST(HostileFileControlTest, RealFilesAreTextured) {
  const std::int64_t t = ClearViewTime();
  ASSERT_GT(t, 0);
  const fs::path dir = MakeOpenRunDirectory("control");
  for (const Target target : {Target::kTile, Target::kChara})
    ASSERT_TRUE(WriteBytes(dir / FileName(target), Asset(FileName(target))));
  const GuardedResult run =
      RunViewerGuarded(dir, {{"PELTO_TIME", std::to_string(t)}, {"PELTO_FRAMES", "2"}}, 60);
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  ExpectPeakUnder(run, kPeakRssBoundKib);
  ASSERT_EQ(run.image.width, kBufferWidth) << run.stderr_text;
  const RgbImage::Pixel floor = FloorPixel(run.image);
  EXPECT_GT(floor.g, floor.r + 10);
  const auto [grey, total] = BareGreyInFirstSprite(run.image);
  ASSERT_GT(total, 1000);
  EXPECT_LT(grey, total / 2);
  std::printf("peak rss with the real files: %ld KiB\n", run.peak_rss_kib);
  RemoveRunDirectory(dir);
}

// The builders make loadable files when their fields agree, so the cases
// above fail on what each one breaks: a 16 x 16 bitmap, plain and RLE8
// (palette entry i is grey i), draws a dark floor, not the bare grey.
TEST(HostileFileControlTest, WellFormedBuiltBitmapsLoad) {
  const std::int64_t t = ClearViewTime();
  ASSERT_GT(t, 0);
  const std::pair<const char*, Bytes> bitmaps[] = {
      {"rgb24", BuildBmp(Rgb24(16, 16))},                // grey 0x80
      {"rle8", BuildBmp(Rle8Bitmap(Rle8(16, {0, 1})))},  // index 1
  };
  for (const auto& [name, bytes] : bitmaps) {
    const fs::path dir = MakeOpenRunDirectory(std::string("built_") + name);
    ASSERT_TRUE(WriteBytes(dir / "tile.bmp", bytes));
    const GuardedResult run =
        RunViewerGuarded(dir, {{"PELTO_TIME", std::to_string(t)}, {"PELTO_FRAMES", "2"}}, 60);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    ASSERT_EQ(run.image.width, kBufferWidth) << run.stderr_text;
    EXPECT_LT(FloorPixel(run.image).r, 110) << name;
    RemoveRunDirectory(dir);
  }
}

// The largest picture the loader accepts (2^24 pixels) is loaded, and the run
// still stays under its bound.
TEST(HostileFileControlTest, LargestAcceptedPictureStaysUnderTheBound) {
  const fs::path dir = MakeOpenRunDirectory("largest");
  ASSERT_TRUE(WriteBytes(dir / "tile.bmp", Asset("tile.bmp")));
  Bytes rows(std::size_t{4096} * (4096 * 4 + 1), 0);
  for (std::size_t y = 0; y < 4096; ++y)
    for (std::size_t x = 0; x < 4096; ++x) rows[y * (4096 * 4 + 1) + 1 + x * 4 + 3] = 0xFF;
  ASSERT_TRUE(WriteBytes(dir / "chara.png", BuildPng(4096, 4096, 8, 6, rows)));
  const GuardedResult run = RunViewerGuarded(dir, {{"PELTO_FRAMES", "2"}}, 120);
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  ExpectPeakUnder(run, kLargestPictureBoundKib);
  // Opaque black: the sprite is drawn from the loaded picture, not bare.
  const auto [grey, total] = BareGreyInFirstSprite(run.image);
  ASSERT_GT(total, 1000);
  EXPECT_EQ(grey, 0);
  std::printf("peak rss with a 4096 x 4096 picture: %ld KiB\n", run.peak_rss_kib);
  RemoveRunDirectory(dir);
}

}  // namespace
}  // namespace pelto::test
