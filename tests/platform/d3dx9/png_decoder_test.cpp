#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/d3dx9/image.h"
#include "tests/platform/d3dx9/png_writer.h"

namespace pelto::test {
namespace {

using image::DecodeStatus;
using image::Image;

constexpr std::uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF;
constexpr std::uint32_t W = 0xFFFFFFFF, K = 0xFF000000, Y = 0xFFFFFF00;
const std::vector<std::uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00,
                                             0x0000FF, 0xFFFFFF, 0xFFFF00};

PngFile Png3x2(int color_type, int bit_depth, std::vector<std::uint8_t> samples) {
  PngFile f;
  f.width = 3;
  f.height = 2;
  f.color_type = color_type;
  f.bit_depth = bit_depth;
  f.samples = std::move(samples);
  return f;
}

PngFile Palette4Bit() {
  // Indices 1 2 3 / 4 0 5, two nibbles a byte, rows padded to a byte.
  PngFile f = Png3x2(PNG_COLOR_TYPE_PALETTE, 4, {0x12, 0x30, 0x40, 0x50});
  f.palette = kPalette;
  return f;
}

PngFile Rgb8() {
  return Png3x2(PNG_COLOR_TYPE_RGB, 8,
                {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 255, 0});
}

struct DecodeCase {
  std::string name;
  std::function<PngFile()> file;
  std::vector<std::uint32_t> expected;
  bool has_alpha;
};

std::vector<DecodeCase> DecodeCases() {
  return {
      {"rgb8", Rgb8, {R, G, B, W, K, Y}, false},
      {"rgba8",
       [] {
         return Png3x2(PNG_COLOR_TYPE_RGB_ALPHA, 8,
                       {255, 0,   0,   255, 0, 255, 0, 128, 0,   0,   255, 0,  //
                        255, 255, 255, 1,   0, 0,   0, 255, 255, 255, 0,   64});
       },
       {R, 0x8000FF00, 0x000000FF, 0x01FFFFFF, K, 0x40FFFF00},
       true},
      {"palette_4bit", Palette4Bit, {R, G, B, W, K, Y}, false},
      {"palette_with_trns",
       [] {
         PngFile f = Palette4Bit();
         f.palette_alpha = {255, 0, 128};  // entries 3.. stay opaque
         return f;
       },
       {0x00FF0000, 0x8000FF00, B, W, K, Y},
       true},
      {"gray8",
       [] {
         return Png3x2(PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255, 64, 200, 1});
       },
       {K, 0xFF808080, W, 0xFF404040, 0xFFC8C8C8, 0xFF010101},
       false},
      {"gray1_expanded",
       [] {
         return Png3x2(PNG_COLOR_TYPE_GRAY, 1, {0xA0, 0x60});
       },
       {W, K, W, K, W, W},
       false},
      {"gray_alpha8",
       [] {
         return Png3x2(PNG_COLOR_TYPE_GRAY_ALPHA, 8,
                       {255, 255, 128, 0, 0, 128, 10, 20, 30, 40, 50, 60});
       },
       {W, 0x00808080, 0x80000000, 0x140A0A0A, 0x281E1E1E, 0x3C323232},
       true},
      {"gray8_with_trns",
       [] {
         PngFile f = Png3x2(PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255, 64, 128, 1});
         f.trns_gray = 128;
         return f;
       },
       {K, 0x00808080, W, 0xFF404040, 0x00808080, 0xFF010101},
       true},
      {"rgb_with_trns",
       [] {
         PngFile f = Rgb8();
         f.trns_rgb = 0x00FF00;
         return f;
       },
       {R, 0x0000FF00, B, W, K, Y},
       true},
      {"rgba16_scaled_to_8",
       [] {
         std::vector<std::uint8_t> s;
         // Big-endian 16-bit samples: 0xFFFF -> 255, 0x8080 -> 128, 0x0101 -> 1.
         for (std::uint16_t v : {0xFFFF, 0x0000, 0x0000, 0xFFFF, 0x0000, 0x8080, 0x0000, 0x8080,
                                 0x0101, 0x0101, 0x0101, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000}) {
           s.push_back(static_cast<std::uint8_t>(v >> 8));
           s.push_back(static_cast<std::uint8_t>(v));
         }
         return Png3x2(PNG_COLOR_TYPE_RGB_ALPHA, 16, s);
       },
       {R, 0x80008000, 0xFF010101, W, K, 0x00FFFF00},
       true},
  };
}

TEST(PngDecoder, DecodesEveryColourTypeToBgraBytes) {
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.name);
    Image image;
    ASSERT_EQ(image::DecodePng(EncodePng(c.file()), &image), DecodeStatus::kOk);
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.has_alpha, c.has_alpha);
    EXPECT_EQ(image.pixels, c.expected);
  }
}

TEST(PngDecoder, InterlacedGivesTheSamePixelsAsSequential) {
  // 13 x 11 so that every Adam7 pass holds pixels, with partial blocks.
  PngFile f;
  f.width = 13;
  f.height = 11;
  f.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  for (std::uint32_t i = 0; i < f.width * f.height * 4; ++i) {
    f.samples.push_back(static_cast<std::uint8_t>(i * 37 + i / 7));
  }
  Image sequential;
  ASSERT_EQ(image::DecodePng(EncodePng(f), &sequential), DecodeStatus::kOk);
  f.interlaced = true;
  const std::vector<std::uint8_t> interlaced_file = EncodePng(f);
  ASSERT_EQ(interlaced_file[FindPngChunk(interlaced_file, "IHDR") + 8 + 12], 1);  // Adam7
  Image interlaced;
  ASSERT_EQ(image::DecodePng(interlaced_file, &interlaced), DecodeStatus::kOk);
  EXPECT_EQ(interlaced.pixels, sequential.pixels);
  // Pixel (1, 1) holds samples 56..59 as R, G, B, A.
  const auto& s = f.samples;
  EXPECT_EQ(sequential.pixels[14], std::uint32_t{s[59]} << 24 | std::uint32_t{s[56]} << 16 |
                                       std::uint32_t{s[57]} << 8 | s[58]);
}

// A gray ramp 0, 64, 128, 192, 255 whose file says how it is encoded.
std::vector<std::uint32_t> DecodeRampWith(std::function<void(PngFile&)> mark) {
  PngFile f;
  f.width = 5;
  f.height = 1;
  f.color_type = PNG_COLOR_TYPE_GRAY;
  f.samples = {0, 64, 128, 192, 255};
  mark(f);
  Image image;
  EXPECT_EQ(image::DecodePng(EncodePng(f), &image), DecodeStatus::kOk);
  std::vector<std::uint32_t> blue;
  for (std::uint32_t p : image.pixels) {
    blue.push_back(p & 0xFF);
  }
  return blue;
}

TEST(PngDecoder, GammaIsCorrectedForATwoPointTwoDisplay) {
  const std::vector<std::uint32_t> ramp = {0, 64, 128, 192, 255};
  // No gamma information, sRGB, or a file already encoded for 2.2: unchanged
  // (within libpng's table rounding).
  for (auto mark : std::vector<std::function<void(PngFile&)>>{
           [](PngFile&) {}, [](PngFile& f) { f.srgb = true; },
           [](PngFile& f) { f.gamma = 1 / 2.2; }}) {
    const std::vector<std::uint32_t> got = DecodeRampWith(mark);
    ASSERT_EQ(got.size(), ramp.size());
    for (std::size_t i = 0; i < ramp.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(got[i]), ramp[i], 1.0) << i;
    }
  }
  // A linear file (gamma 1.0) is raised to 1/2.2: mid-tones brighten, the ends stay.
  const std::vector<std::uint32_t> linear = DecodeRampWith([](PngFile& f) { f.gamma = 1.0; });
  ASSERT_EQ(linear.size(), ramp.size());
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    const double expected = 255.0 * std::pow(ramp[i] / 255.0, 1 / 2.2);
    EXPECT_NEAR(static_cast<double>(linear[i]), expected, 1.0) << i;
  }
  EXPECT_GT(linear[2], 180u);  // 128 becomes about 186
}

TEST(PngDecoder, EveryTruncationFails) {
  const std::vector<std::uint8_t> bytes = EncodePng(Palette4Bit());
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    Image image;
    EXPECT_NE(image::DecodePng({bytes.data(), size}, &image), DecodeStatus::kOk) << size;
    EXPECT_TRUE(image.pixels.empty());
  }
}

struct FailureCase {
  std::string name;
  std::function<void(std::vector<std::uint8_t>&)> damage;
  DecodeStatus expected;
};

TEST(PngDecoder, RejectsCorruptAndOversizedFiles) {
  auto set_size = [](std::uint32_t width, std::uint32_t height) {
    return [=](std::vector<std::uint8_t>& png) {
      const std::size_t ihdr = FindPngChunk(png, "IHDR");
      PatchPngChunk(png, ihdr, ihdr + 8, width);
      PatchPngChunk(png, ihdr, ihdr + 12, height);
    };
  };
  const std::vector<FailureCase> cases = {
      {"bad_signature", [](auto& png) { png[1] = 'Q'; }, DecodeStatus::kInvalidData},
      {"bad_ihdr_crc", [](auto& png) { png[FindPngChunk(png, "IHDR") + 8 + 13] ^= 1; },
       DecodeStatus::kInvalidData},
      {"bad_idat_crc", [](auto& png) { png[FindPngChunk(png, "IDAT") + 9] ^= 0x40; },
       DecodeStatus::kInvalidData},
      {"65535_square_header", set_size(65535, 65535), DecodeStatus::kTooLarge},
      {"side_above_16384", set_size(16385, 2), DecodeStatus::kTooLarge},
      {"pixel_count_above_bound", set_size(4097, 4097), DecodeStatus::kTooLarge},
      {"zero_width", set_size(0, 2), DecodeStatus::kInvalidData},
      {"width_above_31_bits", set_size(0x80000000u, 2), DecodeStatus::kTooLarge},
      {"more_rows_than_data", set_size(3, 50), DecodeStatus::kInvalidData},
      {"no_iend", [](auto& png) { png.resize(png.size() - 12); }, DecodeStatus::kInvalidData},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> png = EncodePng(Rgb8());
    c.damage(png);
    Image image;
    image.width = 77;
    EXPECT_EQ(image::DecodePng(png, &image), c.expected);
    EXPECT_EQ(image.width, 77u);
    EXPECT_TRUE(image.pixels.empty());
  }
}

// The most this process has had resident so far, in bytes.
std::size_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

TEST(PngDecoder, AChunkDeclaringMoreThanTheFileHoldsTakesNoMemoryForIt) {
  const std::vector<std::uint8_t> whole = EncodePng(Rgb8());
  const std::size_t after_ihdr = FindPngChunk(whole, "IHDR") + 12 + 13;
  // libpng sizes and zeroes the buffer for each of these from the declared
  // length before reading the data, so this 45-byte file could take 2 GiB.
  // The peak only rises, so it shows the first case that takes the memory.
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT"}) {
    SCOPED_TRACE(type);
    std::vector<std::uint8_t> png(whole.begin(), whole.begin() + after_ihdr);
    const std::string rest = std::string("\x7F\xFF\xFF\xFF") + type + "key";
    png.insert(png.end(), rest.begin(), rest.end());
    png.push_back(0);
    const std::size_t peak_before = PeakResidentBytes();
    Image image;
    EXPECT_EQ(image::DecodePng(png, &image), DecodeStatus::kInvalidData);
    EXPECT_LT(PeakResidentBytes() - peak_before, std::size_t{256} << 20);
  }
}

TEST(PngDecoder, ManyOrLongTextChunksStillDecode) {
  struct TextCase {
    std::string name;
    int chunks;
    std::size_t chunk_bytes;
  };
  const std::vector<TextCase> cases = {
      // More than the chunk cache holds, each at the chunk size limit.
      {"forty_1mib_chunks", 40, std::size_t{1} << 20},
      // Longer than the chunk size limit, which libpng only warns about.
      {"one_2mib_chunk", 1, std::size_t{2} << 20},
      // Keeping them all would take more than one decode may allocate:
      // libpng drops the text it has no memory for, the image still decodes.
      {"thirty_2mib_chunks", 30, std::size_t{2} << 20},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> png = EncodePng(Rgb8());
    std::vector<std::uint8_t> text(c.chunk_bytes, 'a');
    text[3] = 0;  // a 3-letter keyword, then the text
    for (int i = 0; i < c.chunks; ++i) {
      InsertPngChunk(png, FindPngChunk(png, "IDAT"), "tEXt", text);
    }
    Image image;
    ASSERT_EQ(image::DecodePng(png, &image), DecodeStatus::kOk);
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{R, G, B, W, K, Y}));
  }
}

TEST(ImageDecoder, PicksTheDecoderFromTheContent) {
  Image png;
  ASSERT_EQ(image::DecodeImage(EncodePng(Rgb8()), &png), DecodeStatus::kOk);
  EXPECT_EQ(png.pixels, (std::vector<std::uint32_t>{R, G, B, W, K, Y}));
  Image other;
  const std::vector<std::uint8_t> text = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  EXPECT_EQ(image::DecodeImage(text, &other), DecodeStatus::kUnknownFormat);
  EXPECT_EQ(image::DecodeImage({}, &other), DecodeStatus::kUnknownFormat);
  EXPECT_EQ(image::IdentifyImage(std::vector<std::uint8_t>{'B', 'M'}), image::ImageType::kBmp);
  // A caller's tighter bounds apply to either format.
  const image::ImageLimits five_pixels{16384, 5};
  EXPECT_EQ(image::DecodeImage(EncodePng(Rgb8()), &other, five_pixels), DecodeStatus::kTooLarge);
  EXPECT_EQ(image::DecodeImage(EncodePng(Rgb8()), &other, {2, 100}), DecodeStatus::kTooLarge);
}

}  // namespace
}  // namespace pelto::test
