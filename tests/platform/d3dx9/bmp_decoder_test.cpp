/*
 * Checks the BMP decoder against small files built in memory. Nearly all fixtures describe a 3 x 2
 * picture as a BmpFile, which EncodeBmp turns into bytes for image::DecodeBmp. One table lists
 * valid variants with the pixels they must give; it serves both the plain decoding test and the
 * one that cuts each file at every length. A second table lists broken or oversized files with the
 * status each must return, and there the output image must stay untouched.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/d3dx9/image.h"
#include "tests/platform/d3dx9/bmp_writer.h"

namespace pelto::test {
namespace {

using image::DecodeStatus;
using image::Image;
using Rows = std::vector<std::vector<std::uint32_t>>;

// Expected pixels are 0xAARRGGBB with full alpha, unlike the palette entries below, whose top byte
// is zero.
constexpr std::uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF;
constexpr std::uint32_t W = 0xFFFFFFFF, K = 0xFF000000, Y = 0xFFFFFF00;

// The six colours of most fixtures, as palette entries 0..5.
const std::vector<std::uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00,
                                             0x0000FF, 0xFFFFFF, 0xFFFF00};

// A 3 x 2 picture: odd width, so every row needs padding.
const std::vector<std::uint32_t> kPicture = {R, G, B, W, K, Y};

// Rows of a 3 x 2 picture in bottom-up storage order.
Rows BottomUp(std::vector<std::uint32_t> top, std::vector<std::uint32_t> bottom) {
  return {std::move(bottom), std::move(top)};
}

// Leaves compression at 0 and sets no palette or masks, so callers add what their depth needs. A
// positive height means the rows in stored are bottom-up; pass a negative one when they are given
// top row first.
BmpFile Uncompressed(std::uint16_t bpp, const Rows& stored, std::int32_t height = 2) {
  BmpFile f;
  f.width = 3;
  f.height = height;
  f.bits_per_pixel = bpp;
  f.pixel_data = PackBmpRows(stored, bpp);
  return f;
}

// Compression 1 goes with 8 bits per pixel and 2 with 4 bits. The stream is stored unchecked,
// which lets the failure cases pass broken ones. Setting colors_used to 6 matters, because 0 would
// announce a full table that the palette does not fill.
BmpFile Rle(std::uint32_t compression, std::vector<std::uint8_t> stream) {
  BmpFile f;
  f.width = 3;
  f.height = 2;
  f.bits_per_pixel = compression == 1 ? 8 : 4;
  f.compression = compression;
  f.palette = kPalette;
  f.colors_used = 6;
  f.pixel_data = std::move(stream);
  return f;
}

// The file is a function rather than a value, so each test builds a fresh copy when it reaches the
// case.
struct DecodeCase {
  std::string name;
  std::function<BmpFile()> file;
  std::vector<std::uint32_t> expected;  // top-down
  bool has_alpha = false;
};

std::vector<DecodeCase> DecodeCases() {
  return {
      {"palette_1bit",
       [] {
         // Index 0 is blue and 1 is white here, so the top row 1, 0, 1 must read W, B, W. Three
         // pixels use only the top three bits of the row's first byte.
         BmpFile f = Uncompressed(1, BottomUp({1, 0, 1}, {0, 0, 1}));
         f.palette = {0x0000FF, 0xFFFFFF};
         return f;
       },
       {W, B, W, B, B, W}},
      {"palette_4bit_index_beyond_palette_is_black",
       [] {
         // Index 7 lies past the six entries and must give black. Entry 0 is normally black too,
         // so it is recoloured below to tell the two apart.
         BmpFile f = Uncompressed(4, BottomUp({1, 2, 3}, {4, 7, 5}));
         f.palette = kPalette;
         f.palette[0] = 0x123456;  // unused: index 7 must not fall back to it
         f.colors_used = 6;
         return f;
       },
       kPicture},
      {"palette_8bit_full_table",
       [] {
         // With colors_used left at 0 the table has all 256 entries. The colours sit at 10 to 15,
         // so index 11 is red, and a lookup that is off by more than a little hits the 0x123456
         // filler.
         BmpFile f = Uncompressed(8, BottomUp({11, 12, 13}, {14, 10, 15}));
         f.palette.assign(256, 0x123456);
         std::copy(kPalette.begin(), kPalette.end(), f.palette.begin() + 10);
         return f;
       },
       kPicture},
      {"core_header_8bit",
       [] {
         // The 12-byte header has no field for the number of colours, so a full table of 256
         // three-byte entries must be present.
         BmpFile f = Uncompressed(8, BottomUp({1, 2, 3}, {4, 0, 5}));
         f.header_size = 12;
         f.palette.assign(256, 0);
         std::copy(kPalette.begin(), kPalette.end(), f.palette.begin());
         return f;
       },
       kPicture},
      {"rgb555",
       [] {
         // Without masks, 16-bit pixels are read as 5-5-5: 0x7C00 is full red, and 0x7FE0 is full
         // red plus full green, hence yellow.
         return Uncompressed(16, BottomUp({0x7C00, 0x03E0, 0x001F}, {0x7FFF, 0, 0x7FE0}));
       },
       kPicture},
      {"bitfields565_full_range",
       [] {
         // 0x8400 checks the scaling of middle values: red 16 of 31 becomes 0x84 and green 32 of
         // 63 becomes 0x82, while the full values must reach 0xFF.
         BmpFile f = Uncompressed(16, BottomUp({0xF800, 0x07E0, 0x001F}, {0xFFFF, 0, 0x8400}));
         f.compression = 3;
         f.masks = {0xF800, 0x07E0, 0x001F};
         return f;
       },
       {R, G, B, W, K, 0xFF848200}},
      {"bitfields16_without_blue_mask",
       [] {
         // A zero mask means the channel is absent and reads as 0, so the blue pixel 0x001F turns
         // black and white turns yellow.
         BmpFile f = Uncompressed(16, BottomUp({0xF800, 0x07E0, 0x001F}, {0xFFFF, 0, 0x8400}));
         f.compression = 3;
         f.masks = {0xF800, 0x07E0, 0};
         return f;
       },
       {R, G, K, Y, K, 0xFF848200}},
      {"bitfields16_argb4444_in_v3_header",
       [] {
         // Each 4-bit value n widens to n * 17: alpha 8 in 0x80F0 becomes 0x88 and alpha 4 in
         // 0x4FF0 becomes 0x44. The 56-byte header has just enough room for the fourth mask, which
         // supplies alpha.
         BmpFile f = Uncompressed(16, BottomUp({0xFF00, 0x80F0, 0x000F}, {0xFFFF, 0xF000, 0x4FF0}));
         f.compression = 3;
         f.header_size = 56;
         f.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
         return f;
       },
       {R, 0x8800FF00, 0x000000FF, W, K, 0x44FFFF00},
       true},
      {"rgb24",
       [] {
         // Three pixels of three bytes make 9 bytes, so each stored row carries 3 bytes of padding
         // that the decoder must skip.
         return Uncompressed(
             24, BottomUp({0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0xFFFF00}));
       },
       kPicture},
      {"rgb24_top_down",
       [] {
         // The rows are listed top first and the height is -2, so the result must match the
         // bottom-up file without a flip.
         return Uncompressed(24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0xFFFF00}},
                             -2);
       },
       kPicture},
      {"rgb32_reserved_byte_is_not_alpha",
       [] {
         // The top bytes differ from pixel to pixel on purpose; without an alpha mask they must be
         // ignored and has_alpha must stay false.
         return Uncompressed(32, BottomUp({0x00FF0000, 0x1200FF00, 0x800000FF},
                                          {0xFFFFFFFF, 0x7F000000, 0x01FFFF00}));
       },
       kPicture},
      {"bitfields32_rgbx_byte_order",
       [] {
         // The masks put red in the lowest byte, so 0x0000FF is red here and 0x00FFFF is yellow. A
         // decoder that ignored the masks would swap red and blue.
         BmpFile f = Uncompressed(
             32, BottomUp({0x0000FF, 0x00FF00, 0xFF0000}, {0xFFFFFF, 0x000000, 0x00FFFF}));
         f.compression = 3;
         f.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
         return f;
       },
       kPicture},
      {"v5_header_with_alpha_mask",
       [] {
         // Alpha is already 8 bits wide and must pass through unchanged, even when it is 0:
         // 0x000000FF stays blue with no opacity.
         BmpFile f = Uncompressed(32, BottomUp({0xFFFF0000, 0x8000FF00, 0x000000FF},
                                               {0xFFFFFFFF, 0x40000000, 0xFFFFFF00}));
         f.compression = 3;
         f.header_size = 124;
         f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
         return f;
       },
       {R, 0x8000FF00, 0x000000FF, W, 0x40000000, Y},
       true},
      // Bottom row: a literal of three (padded to a word); top row: a run,
      // a delta that skips one pixel (left at entry 0), a run; end of bitmap.
      {"rle8_runs_literal_delta",
       [] {
         return Rle(1, {0, 3, 4, 0, 5, 0, 0, 0, 1, 1, 0, 2, 1, 0, 1, 3, 0, 1});
       },
       {R, K, B, W, K, Y}},
      {"rle8_rows_ended_without_end_of_bitmap",
       [] {
         // The stream stops after the end-of-line mark 0, 0 of the second row. Both rows are
         // filled by then, so the missing 0, 1 is accepted.
         return Rle(1, {0, 3, 4, 0, 5, 0, 0, 0, 3, 2, 0, 0});
       },
       {G, G, G, W, K, Y}},
      // Bottom row: a literal of three nibbles (two bytes); top row: a run
      // of alternating nibbles 1, 2, 1.
      {"rle4_literal_and_alternating_run",
       [] {
         // The literal's nibbles are 4, 0, 5 plus one unused. They take two bytes, already a whole
         // word, so no padding byte follows.
         return Rle(2, {0, 3, 0x40, 0x50, 0, 0, 3, 0x12, 0, 1});
       },
       {R, G, R, W, K, Y}},
  };
}

TEST(BmpDecoder, DecodesEveryVariantToTopDownArgb) {
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.name);
    Image image;
    ASSERT_EQ(image::DecodeBmp(EncodeBmp(c.file()), &image), DecodeStatus::kOk);
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.has_alpha, c.has_alpha);
    EXPECT_EQ(image.pixels, c.expected);
  }
}

// Any prefix of a valid file either fails or, where only trailing padding
// or the end-of-bitmap mark is missing, gives the whole picture.
TEST(BmpDecoder, TruncatedFilesFailOrGiveTheWholePicture) {
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = EncodeBmp(c.file());
    // Starts at the empty input and stops one byte short of the whole file, which the test above
    // covers.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      Image image;
      const DecodeStatus status = image::DecodeBmp({bytes.data(), size}, &image);
      if (status == DecodeStatus::kOk) {
        EXPECT_EQ(image.pixels, c.expected) << "prefix of " << size << " bytes";
      } else {
        // A failed decode must not leave a partly filled picture behind.
        EXPECT_TRUE(image.pixels.empty());
      }
    }
  }
}

// Holds raw bytes rather than a BmpFile, together with the exact status that DecodeBmp must
// return.
struct FailureCase {
  std::string name;
  std::function<std::vector<std::uint8_t>()> bytes;
  DecodeStatus expected;
};

// Starts from a valid 24-bit file and applies one change, so a rejection can be traced to that
// change. Header fields altered here do not resize the pixel data.
std::vector<std::uint8_t> Encoded(std::function<void(BmpFile&)> change) {
  BmpFile f = Uncompressed(24, BottomUp({1, 2, 3}, {4, 5, 6}));
  change(f);
  return EncodeBmp(f);
}

std::vector<std::uint8_t> EncodedRle(std::uint32_t compression, std::vector<std::uint8_t> s) {
  return EncodeBmp(Rle(compression, std::move(s)));
}

TEST(BmpDecoder, RejectsMalformedAndOversizedFiles) {
  // Size limits are tried separately: 16385 x 1 breaks only the side limit, while 4097 x 4097 has
  // permitted sides but too many pixels. These files hold only a few bytes of pixels, so kTooLarge
  // must be decided from the header before the data length. INT32_MIN is included because its
  // negation does not fit in 32 bits.
  const std::vector<FailureCase> cases = {
      {"truncated_pixel_data", [] { return Encoded([](BmpFile& f) { f.pixel_data.resize(12); }); },
       DecodeStatus::kInvalidData},
      {"65535_square_header",
       [] { return Encoded([](BmpFile& f) { f.width = f.height = 65535; }); },
       DecodeStatus::kTooLarge},
      {"side_above_16384",
       [] { return Encoded([](BmpFile& f) { f.width = 16385, f.height = 1; }); },
       DecodeStatus::kTooLarge},
      {"pixel_count_above_bound",
       [] { return Encoded([](BmpFile& f) { f.width = f.height = 4097; }); },
       DecodeStatus::kTooLarge},
      {"most_negative_height", [] { return Encoded([](BmpFile& f) { f.height = INT32_MIN; }); },
       DecodeStatus::kTooLarge},
      {"negative_width", [] { return Encoded([](BmpFile& f) { f.width = -3; }); },
       DecodeStatus::kInvalidData},
      {"zero_height", [] { return Encoded([](BmpFile& f) { f.height = 0; }); },
       DecodeStatus::kInvalidData},
      {"zero_planes", [] { return Encoded([](BmpFile& f) { f.planes = 0; }); },
       DecodeStatus::kInvalidData},
      {"two_bits_per_pixel", [] { return Encoded([](BmpFile& f) { f.bits_per_pixel = 2; }); },
       DecodeStatus::kInvalidData},
      {"unknown_header_size", [] { return Encoded([](BmpFile& f) { f.header_size = 64; }); },
       DecodeStatus::kInvalidData},
      {"more_colours_than_the_depth_allows",
       [] {
         // Rle is used only for its 8-bit setup and palette, then switched to uncompressed. Eight
         // bits can address 256 colours, so a count of 257 is one too many.
         return EncodeBmp([] {
           BmpFile f = Rle(1, {0, 1});
           f.compression = 0;
           f.colors_used = 257;
           f.pixel_data = PackBmpRows(BottomUp({0, 0, 0}, {0, 0, 0}), 8);
           return f;
         }());
       },
       DecodeStatus::kInvalidData},
      {"palette_past_end_of_file",
       [] {
         // A full table needs 1024 bytes, but only 24 bytes of palette and 8 of pixels follow the
         // header.
         return EncodeBmp([] {
           BmpFile f = Rle(1, {0, 1});
           f.compression = 0;
           f.colors_used = 0;  // 256 entries expected, 6 present
           f.pixel_data = PackBmpRows(BottomUp({0, 0, 0}, {0, 0, 0}), 8);
           return f;
         }());
       },
       DecodeStatus::kInvalidData},
      {"non_contiguous_mask",
       [] {
         return Encoded([](BmpFile& f) {
           f.bits_per_pixel = 16;
           f.compression = 3;
           // 0xF00F has two separate groups of bits, so it does not describe a single channel
           // value.
           f.masks = {0xF00F, 0x07E0, 0x0010};
           f.pixel_data = PackBmpRows(BottomUp({0, 0, 0}, {0, 0, 0}), 16);
         });
       },
       DecodeStatus::kInvalidData},
      {"rle8_top_down",
       [] {
         // The stream itself would fill both rows correctly; the negative height alone makes the
         // file invalid, as RLE bitmaps must be bottom-up.
         BmpFile f = Rle(1, {3, 1, 0, 0, 3, 1, 0, 1});
         f.height = -2;
         return EncodeBmp(f);
       },
       DecodeStatus::kInvalidData},
      {"rle8_run_past_row_end",
       [] {
         return EncodedRle(1, {4, 1, 0, 1});
       },
       DecodeStatus::kInvalidData},
      {"rle8_literal_past_row_end",
       [] {
         // A literal of four pixels in a row of three; four bytes need no padding, so the length
         // is the only fault in the stream.
         return EncodedRle(1, {0, 4, 1, 1, 1, 1, 0, 1});
       },
       DecodeStatus::kInvalidData},
      {"rle8_delta_past_image",
       [] {
         // The delta moves 0 right and 2 up from the first row, landing on row 2 of an image whose
         // rows are 0 and 1.
         return EncodedRle(1, {0, 2, 0, 2, 3, 1, 0, 1});
       },
       DecodeStatus::kInvalidData},
      {"rle8_rows_past_image",
       [] {
         // Two rows are complete when the third run starts, so it has no row to go to.
         return EncodedRle(1, {3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 1});
       },
       DecodeStatus::kInvalidData},
      {"rle4_run_past_row_end",
       [] {
         return EncodedRle(2, {4, 0x11, 0, 1});
       },
       DecodeStatus::kInvalidData},
      {"rle_stream_ends_before_last_row",
       [] {
         // Only one of two rows is present. Compare rle8_rows_ended_without_end_of_bitmap, where
         // the end mark may be absent because both rows are there.
         return EncodedRle(1, {3, 1, 0, 0});
       },
       DecodeStatus::kInvalidData},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    image.width = 77;  // must stay as it was
    EXPECT_EQ(image::DecodeBmp(c.bytes(), &image), c.expected);
    EXPECT_EQ(image.width, 77u);
    EXPECT_TRUE(image.pixels.empty());
  }
}

}  // namespace
}  // namespace pelto::test
