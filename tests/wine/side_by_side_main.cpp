// side_by_side OUT.png A.png B.png...
// Writes the pictures next to each other, left to right in the order given,
// tops aligned, 8 pixels of white between them (and white below the shorter
// ones), as one 8-bit RGB PNG: how docs/porting.md shows a sample's frames
// from the different builds.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/png_image.h"

namespace {

constexpr int kGap = 8;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: side_by_side OUT.png A.png B.png...\n");
    return 2;
  }
  std::vector<pelto::test::RgbImage> pictures;
  int width = 0;
  int height = 0;
  for (int i = 2; i < argc; ++i) {
    std::string error;
    auto picture = pelto::test::ReadPng(argv[i], &error);
    if (!picture) {
      std::fprintf(stderr, "side_by_side: %s\n", error.c_str());
      return 2;
    }
    width += picture->width + (pictures.empty() ? 0 : kGap);
    height = std::max(height, picture->height);
    pictures.push_back(std::move(*picture));
  }
  pelto::test::RgbImage out{width, height, {}};
  out.rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 255);
  int left = 0;
  for (const auto& picture : pictures) {
    const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y) {
      std::memcpy(&out.rgb[(static_cast<std::size_t>(y) * width + left) * 3],
                  &picture.rgb[static_cast<std::size_t>(y) * row_bytes], row_bytes);
    }
    left += picture.width + kGap;
  }
  std::string error;
  if (!pelto::test::WritePng(argv[1], out, &error)) {
    std::fprintf(stderr, "side_by_side: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
