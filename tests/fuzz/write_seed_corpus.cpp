// Writes the fuzzers' seed corpora: one small valid file per BMP and PNG
// variant the loader handles. Run once and commit the output:
//   write_seed_corpus tests/fuzz/corpus
#include <png.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/d3dx9/bmp_writer.h"
#include "tests/platform/d3dx9/png_writer.h"

namespace {

using pelto::test::BmpFile;
using pelto::test::PackBmpRows;
using pelto::test::PngFile;
using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::vector<std::uint32_t>>;

const std::vector<std::uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                             0xFFFFFF, 0xFFFF00, 0x808080, 0x00FFFF};

// A 5 x 3 picture of values below `limit`, in bottom-up storage order.
Rows Pattern(std::uint32_t limit, std::uint32_t scale = 1) {
  Rows rows(3);
  for (std::uint32_t y = 0; y < 3; ++y) {
    for (std::uint32_t x = 0; x < 5; ++x) {
      // At x = 4, y = 2 the sum is 22, and 22 % 8 = 6. The scale copies a value into several
      // channels without a carry: 0x421 repeats a 5-bit value in the three fields of a 5-5-5
      // pixel, and 0x0F0F0F turns 15 into 0xE1 in each byte.
      rows[y].push_back(((x * 3 + y * 5) % limit) * scale);
    }
  }
  return rows;
}

Bytes Bmp(std::uint16_t bpp, Rows rows, std::function<void(BmpFile&)> change = nullptr) {
  BmpFile f;
  f.width = 5;
  f.height = 3;
  f.bits_per_pixel = bpp;
  if (bpp <= 8) {
    f.palette = kPalette;
    // Brings the table to 2^bpp entries: 1 bit keeps only the first 2 colours, 4 bits pads to 16
    // and 8 bits to 256.
    f.palette.resize(std::size_t{1} << bpp, 0x404040);
  }
  f.pixel_data = PackBmpRows(rows, bpp);
  // Runs after the rows are packed, so it can override header fields, but a new depth or width
  // would no longer match the pixel data.
  if (change) {
    change(f);
  }
  return pelto::test::EncodeBmp(f);
}

Bytes Rle(std::uint32_t compression, Bytes stream) {
  BmpFile f;
  f.width = 5;
  f.height = 3;
  // Compression 1 is RLE8 and 2 is RLE4, each tied to its own depth. The stream is stored as
  // given: in the second row of rle8.bmp a literal of 3 pixels, a delta of 1 and a run of 1 make
  // up the width of 5.
  f.bits_per_pixel = compression == 1 ? 8 : 4;
  f.compression = compression;
  f.palette = kPalette;
  f.colors_used = 8;
  f.pixel_data = std::move(stream);
  return pelto::test::EncodeBmp(f);
}

Bytes Png(int color_type, int bit_depth, std::function<void(PngFile&)> change = nullptr) {
  PngFile f;
  f.width = 5;
  f.height = 3;
  f.color_type = color_type;
  f.bit_depth = bit_depth;
  const int channels = color_type == PNG_COLOR_TYPE_RGB          ? 3
                       : color_type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                       : color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                 : 1;
  // Rounds a row up to whole bytes: five 2-bit indices take (10 + 7) / 8 = 2, five 16-bit RGBA
  // pixels 40.
  const std::size_t row_bytes = (5 * channels * bit_depth + 7) / 8;
  for (std::size_t i = 0; i < row_bytes * 3; ++i) {
    // The bytes run 7, 60, 113, 166, 219, 16 and so on, wrapping at 256. The transparent colours
    // of gray8_trns.png (7) and rgb8_trns.png (0x073C71) equal the first pixel, so this formula
    // and those values belong together.
    f.samples.push_back(static_cast<std::uint8_t>(i * 53 + 7));
  }
  if (color_type == PNG_COLOR_TYPE_PALETTE) {
    f.palette = kPalette;
    // Depth 2 gets 4 entries, so each index is valid; depth 8 gets just 16, so such a seed has to
    // reduce its samples.
    f.palette.resize(std::size_t{1} << std::min(bit_depth, 4), 0x404040);
  }
  if (change) {
    change(f);
  }
  return pelto::test::EncodePng(f);
}

std::map<std::string, Bytes> BmpSeeds() {
  return {
      {"palette1.bmp", Bmp(1, Pattern(2))},
      {"palette4.bmp",
       Bmp(4, Pattern(8), [](BmpFile& f) { f.colors_used = 8, f.palette.resize(8); })},
      {"palette8.bmp", Bmp(8, Pattern(8))},
      {"core8.bmp", Bmp(8, Pattern(8), [](BmpFile& f) { f.header_size = 12; })},
      {"rgb555.bmp", Bmp(16, Pattern(32, 0x421))},
      {"bitfields565.bmp", Bmp(16, Pattern(32, 0x841),
                               [](BmpFile& f) {
                                 // Compression 3 makes the masks below apply, here 5-6-5. The
                                 // scale 0x841 puts each value in red, in blue and in the upper
                                 // five bits of green.
                                 f.compression = 3;
                                 f.masks = {0xF800, 0x07E0, 0x001F};
                               })},
      {"rgb24.bmp", Bmp(24, Pattern(16, 0x0F0F0F))},
      {"rgb24_top_down.bmp", Bmp(24, Pattern(16, 0x0F0F0F), [](BmpFile& f) { f.height = -3; })},
      {"rgb32.bmp", Bmp(32, Pattern(16, 0x0F0F0F))},
      {"v5_alpha.bmp", Bmp(32, Pattern(16, 0x0F0F0F0F),
                           [](BmpFile& f) {
                             f.compression = 3;
                             f.header_size = 124;
                             // The top byte is alpha, and the pattern repeats each value there
                             // too: 6 becomes 0x5A5A5A5A.
                             f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
                           })},
      // Runs, a literal, a delta, end of line, end of bitmap.
      {"rle8.bmp", Rle(1, {5, 1, 0, 0, 0, 3, 2, 3, 4, 0, 0, 2, 1, 0, 1, 6, 0, 0, 2, 7, 0, 1})},
      {"rle4.bmp",
       Rle(2, {5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 0, 2, 2, 0, 2, 0x77, 0, 1})},
  };
}

std::map<std::string, Bytes> PngSeeds() {
  return {
      {"palette2.png", Png(PNG_COLOR_TYPE_PALETTE, 2)},
      {"palette8_trns.png", Png(PNG_COLOR_TYPE_PALETTE, 8,
                                [](PngFile& f) {
                                  for (auto& s : f.samples) s %= 8;
                                  // Entries without an alpha of their own are opaque in PNG, so
                                  // indices 4 to 7 are.
                                  f.palette_alpha = {0, 128, 255, 64};
                                })},
      {"gray1.png", Png(PNG_COLOR_TYPE_GRAY, 1)},
      {"gray8_trns.png", Png(PNG_COLOR_TYPE_GRAY, 8, [](PngFile& f) { f.trns_gray = 7; })},
      {"gray16.png", Png(PNG_COLOR_TYPE_GRAY, 16)},
      {"gray_alpha8.png", Png(PNG_COLOR_TYPE_GRAY_ALPHA, 8)},
      {"rgb8.png", Png(PNG_COLOR_TYPE_RGB, 8)},
      {"rgb8_trns.png", Png(PNG_COLOR_TYPE_RGB, 8, [](PngFile& f) { f.trns_rgb = 0x073C71; })},
      {"rgb16_gamma.png", Png(PNG_COLOR_TYPE_RGB, 16, [](PngFile& f) { f.gamma = 1.0; })},
      {"rgba8_srgb.png", Png(PNG_COLOR_TYPE_RGB_ALPHA, 8, [](PngFile& f) { f.srgb = true; })},
      {"rgba16_interlaced.png",
       Png(PNG_COLOR_TYPE_RGB_ALPHA, 16, [](PngFile& f) { f.interlaced = true; })},
  };
}

bool WriteAll(const std::filesystem::path& dir, const std::map<std::string, Bytes>& files) {
  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : files) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here, as it leaves the stream in a failed state.
    if (!out) {
      std::fprintf(stderr, "write_seed_corpus: cannot write %s\n", (dir / name).c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_seed_corpus <corpus directory>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const auto bmp = BmpSeeds();
  const auto png = PngSeeds();
  // The texture loader's corpus mixes both formats.
  std::map<std::string, Bytes> texture = {
      {"palette8.bmp", bmp.at("palette8.bmp")},
      {"rle4.bmp", bmp.at("rle4.bmp")},
      {"v5_alpha.bmp", bmp.at("v5_alpha.bmp")},
      {"palette8_trns.png", png.at("palette8_trns.png")},
      {"rgb8.png", png.at("rgb8.png")},
      {"rgba16_interlaced.png", png.at("rgba16_interlaced.png")},
  };
  // Stops at the first directory that fails and exits with 1; wrong usage gives 2.
  return WriteAll(root / "bmp", bmp) && WriteAll(root / "png", png) &&
                 WriteAll(root / "texture", texture)
             ? 0
             : 1;
}
