// The bitmap encoder on a picture whose rows need padding.
#include "tools/make_assets/bmp_writer.h"

#include <gtest/gtest.h>

namespace pelto::assets {
namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

TEST(BmpWriter, PadsRowsAndStoresThemBottomUpInBgrOrder) {
  RgbPicture picture(3, 2);
  picture.At(0, 0) = {1, 2, 3};
  picture.At(2, 0) = {4, 5, 6};
  picture.At(0, 1) = {7, 8, 9};
  picture.At(2, 1) = {10, 11, 12};
  const std::vector<std::uint8_t> bmp = EncodeBmp24(picture);

  constexpr std::uint32_t kStride = 12;  // 3 pixels x 3 bytes, padded to 4
  ASSERT_EQ(bmp.size(), 54u + 2 * kStride);
  EXPECT_EQ(U32(bmp, 2), bmp.size());    // file size
  EXPECT_EQ(U32(bmp, 10), 54u);          // pixel offset
  EXPECT_EQ(U32(bmp, 34), 2 * kStride);  // image size
  // First stored row is the bottom picture row.
  const std::vector<std::uint8_t> bottom(bmp.begin() + 54, bmp.begin() + 54 + kStride);
  EXPECT_EQ(bottom, (std::vector<std::uint8_t>{9, 8, 7, 0, 0, 0, 12, 11, 10, 0, 0, 0}));
  const std::vector<std::uint8_t> top(bmp.begin() + 54 + kStride, bmp.end());
  EXPECT_EQ(top, (std::vector<std::uint8_t>{3, 2, 1, 0, 0, 0, 6, 5, 4, 0, 0, 0}));
}

}  // namespace
}  // namespace pelto::assets
