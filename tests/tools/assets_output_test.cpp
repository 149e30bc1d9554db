// Runs make_assets and checks what it writes: the same bytes as the committed
// assets/, and the structure the viewer relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/png_image.h"
#include "tests/tools/tool_runner.h"

namespace pelto::assets::testing {
namespace {

constexpr int kAtlasWidth = 512;
constexpr int kAtlasHeight = 64;
constexpr int kTiles = 14;
constexpr int kGrass = 8;
constexpr int kFlowers = 6;

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::uint32_t U32BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

struct Colour {
  int r, g, b, a;
};

int Distance(const Colour& p, const Colour& q) {
  return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
}

class AssetsOutput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_scratch = new ScratchDir;
    s_run = RunMakeAssets({s_scratch->path().string()}, *s_scratch);
    s_bmp = ReadBytes(s_scratch->path() / "tile.bmp");
    s_png = ReadBytes(s_scratch->path() / "chara.png");
  }
  static void TearDownTestSuite() {
    delete s_scratch;
    s_scratch = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(s_run.exit_code, 0) << s_run.error_output;
    ASSERT_EQ(s_bmp.size(), 54u + kAtlasWidth * kAtlasHeight * 3);
    ASSERT_GT(s_png.size(), 8u);
  }

  // Atlas pixel (x, y), y counted from the top; the file stores rows bottom-up.
  static Colour AtlasAt(int x, int y) {
    const std::size_t at = 54 + (std::size_t(kAtlasHeight - 1 - y) * kAtlasWidth + x) * 3;
    return {s_bmp[at + 2], s_bmp[at + 1], s_bmp[at], 255};
  }
  // Pixel (x, y) of tile t's 32 x 32 picture.
  static Colour TileAt(int t, int x, int y) { return AtlasAt(36 * t + 2 + x, 2 + y); }

  static inline ScratchDir* s_scratch = nullptr;
  static inline RunResult s_run;
  static inline std::vector<std::uint8_t> s_bmp;
  static inline std::vector<std::uint8_t> s_png;
};

TEST_F(AssetsOutput, MatchesTheCommittedFilesByteForByte) {
  // Drawing uses integer arithmetic only, so the output may never drift; a
  // deliberate change of the pictures must regenerate assets/ too.
  const std::string dir = PELTO_ASSETS_DIR;
  EXPECT_TRUE(ReadBytes(dir + "/tile.bmp") == s_bmp) << "assets/tile.bmp is stale";
  EXPECT_TRUE(ReadBytes(dir + "/chara.png") == s_png) << "assets/chara.png is stale";
}

TEST_F(AssetsOutput, AtlasHeaderDescribesA512By64UncompressedBottomUpBitmap) {
  EXPECT_EQ(s_bmp[0], 'B');
  EXPECT_EQ(s_bmp[1], 'M');
  EXPECT_EQ(U32(s_bmp, 2), s_bmp.size());
  EXPECT_EQ(U32(s_bmp, 10), 54u);  // pixels right after the two headers
  EXPECT_EQ(U32(s_bmp, 14), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(static_cast<std::int32_t>(U32(s_bmp, 18)), kAtlasWidth);
  EXPECT_EQ(static_cast<std::int32_t>(U32(s_bmp, 22)), kAtlasHeight);  // positive: bottom-up
  EXPECT_EQ(U16(s_bmp, 26), 1u);
  EXPECT_EQ(U16(s_bmp, 28), 24u);
  EXPECT_EQ(U32(s_bmp, 30), 0u);  // BI_RGB
  EXPECT_EQ(U32(s_bmp, 34), std::uint32_t{kAtlasWidth * kAtlasHeight * 3});
  EXPECT_EQ(U32(s_bmp, 46), 0u);  // no palette
}

TEST_F(AssetsOutput, EveryTileBorderRepeatsItsEdgePixels) {
  for (int t = 0; t < kTiles; ++t) {
    for (int cy = 0; cy < 36; ++cy) {
      for (int cx = 0; cx < 36; ++cx) {
        const Colour cell = AtlasAt(36 * t + cx, cy);
        const Colour edge = TileAt(t, std::clamp(cx - 2, 0, 31), std::clamp(cy - 2, 0, 31));
        ASSERT_EQ(Distance(cell, edge), 0) << "tile " << t << " cell pixel " << cx << "," << cy;
      }
    }
  }
}

TEST_F(AssetsOutput, TilesAreDistinctPictures) {
  for (int a = 0; a < kTiles; ++a) {
    for (int b = a + 1; b < kTiles; ++b) {
      int differing = 0;
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) differing += Distance(TileAt(a, x, y), TileAt(b, x, y)) > 24;
      }
      // The flower tile shares the grass under its flowers, so compare it
      // with a lower bar: its flowers alone must still make a difference.
      const int needed = (a == kFlowers && b == kGrass) ? 30 : 512;
      EXPECT_GE(differing, needed) << "tiles " << a << " and " << b;
    }
  }
}

// How much colour changes across the seam where `left`'s right edge meets
// `right`'s left edge, against the usual change between neighbouring columns
// inside `left`; a seam shows when the first is much larger.
void ExpectSeamless(int left, int right, Colour (*tile_at)(int, int, int)) {
  int seam = 0;
  int inside = 0;
  int seam_v = 0;
  int inside_v = 0;
  for (int i = 0; i < 32; ++i) {
    seam += Distance(tile_at(left, 31, i), tile_at(right, 0, i));
    seam_v += Distance(tile_at(left, i, 31), tile_at(right, i, 0));
    for (int j = 0; j + 1 < 32; ++j) {
      inside += Distance(tile_at(left, j, i), tile_at(left, j + 1, i));
      inside_v += Distance(tile_at(left, i, j), tile_at(left, i, j + 1));
    }
  }
  EXPECT_LE(seam * 31, inside * 3 / 2) << "across, tiles " << left << " | " << right;
  EXPECT_LE(seam_v * 31, inside_v * 3 / 2) << "down, tiles " << left << " / " << right;
}

TEST_F(AssetsOutput, GrassJoinsItselfAndTheFlowerTileWithoutSeams) {
  ExpectSeamless(kGrass, kGrass, TileAt);
  ExpectSeamless(kGrass, kFlowers, TileAt);
  ExpectSeamless(kFlowers, kGrass, TileAt);
}

// The sprite's pixels as colours; empty when the bytes do not decode.
struct DecodedPng {
  pelto::test::RgbaImage image;
  Colour At(int x, int y) const {
    const std::size_t i = (std::size_t(y) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
  }
};

DecodedPng Decode(const std::vector<std::uint8_t>& bytes) {
  return {pelto::test::DecodePngRgba(bytes).value_or(pelto::test::RgbaImage{})};
}

TEST_F(AssetsOutput, SpriteIsAn8BitRgbaPngWithoutGammaOrTimeChunks) {
  static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_TRUE(std::equal(std::begin(kSignature), std::end(kSignature), s_png.begin()));
  // IHDR comes first: width, height, bit depth, colour type.
  EXPECT_EQ(std::string(s_png.begin() + 12, s_png.begin() + 16), "IHDR");
  EXPECT_EQ(U32BigEndian(s_png, 16), 64u);
  EXPECT_EQ(U32BigEndian(s_png, 20), 64u);
  EXPECT_EQ(s_png[24], 8);  // bits per channel
  EXPECT_EQ(s_png[25], 6);  // RGBA
  // A loader would gamma-correct a file with colour-space information and the
  // bytes would depend on the clock with a time stamp: neither may be there.
  std::size_t at = 8;
  while (at + 8 <= s_png.size()) {
    const std::string type(s_png.begin() + at + 4, s_png.begin() + at + 8);
    for (const char* banned : {"gAMA", "sRGB", "iCCP", "cHRM", "tIME"}) EXPECT_NE(type, banned);
    at += 12 + U32BigEndian(s_png, at);
  }
  EXPECT_EQ(at, s_png.size()) << "chunks do not end at the end of the file";
}

TEST_F(AssetsOutput, SpriteIsACentredUprightFigureOnATransparentGround) {
  const DecodedPng png = Decode(s_png);
  ASSERT_EQ(png.image.width, 64);
  ASSERT_EQ(png.image.height, 64);
  for (const auto& [x, y] :
       {std::pair{0, 0}, std::pair{63, 0}, std::pair{0, 63}, std::pair{63, 63}}) {
    EXPECT_EQ(png.At(x, y).a, 0) << x << "," << y;
  }
  EXPECT_EQ(png.At(32, 36).a, 255);  // body
  EXPECT_EQ(png.At(32, 18).a, 255);  // head

  int min_x = 64, max_x = -1, min_y = 64, max_y = -1, partial = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int a = png.At(x, y).a;
      if (a == 0) continue;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
      partial += a < 255;
    }
  }
  EXPECT_EQ(max_y, 63) << "feet stand on the bottom edge";
  EXPECT_GT(min_y, 0) << "the head is not cut off";
  EXPECT_LE(std::abs((min_x + max_x) - 63), 2) << "centred: " << min_x << ".." << max_x;
  EXPECT_GT(partial, 60) << "edges are anti-aliased";
  EXPECT_LT(png.At(32, 63).a, 255) << "the gap between the feet is see-through";
}

TEST_F(AssetsOutput, TransparentPixelsCarryTheFigureColourNextToThem) {
  // Linear filtering mixes the colour of transparent texels into the edge; it
  // must be the figure's own edge colour, not black or white.
  const DecodedPng png = Decode(s_png);
  ASSERT_EQ(png.image.rgba.size(), 64u * 64 * 4);
  int checked = 0;
  for (int y = 1; y < 63; ++y) {
    for (int x = 1; x < 63; ++x) {
      const Colour p = png.At(x, y);
      if (p.a != 0) continue;
      int best = 1 << 20;
      for (const auto& [dx, dy] :
           {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        const Colour q = png.At(x + dx, y + dy);
        if (q.a != 0) best = std::min(best, Distance(p, q));
      }
      if (best == 1 << 20) continue;  // not next to the figure
      ++checked;
      EXPECT_LE(best, 60) << x << "," << y;
    }
  }
  EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace pelto::assets::testing
