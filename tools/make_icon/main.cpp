// make_icon SPRITE.png SIZE ICON.png PIXELS.cpp: cuts the figure out of the
// character sprite (the smallest box holding every pixel that is not fully
// transparent), centres it on a transparent SIZE x SIZE square and writes
// that square twice: as the PNG the desktop's icon theme shows, and as a C++
// source holding its RGBA bytes, which the window backend sets as the
// window's icon. A figure larger than SIZE is refused, not scaled.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/make_assets/file_output.h"
#include "tools/make_assets/image.h"
#include "tools/make_assets/png_writer.h"

namespace {

using pelto::assets::Rgba;
using pelto::assets::RgbaPicture;

int Fail(const std::string& message) {
  std::fprintf(stderr, "make_icon: %s\n", message.c_str());
  return 1;
}

bool ReadRgba(const char* path, RgbaPicture* picture, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path) == 0) {
    *error = std::string(path) + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  *picture = RgbaPicture(static_cast<int>(image.width), static_cast<int>(image.height));
  if (png_image_finish_read(&image, nullptr, picture->pixels.data(), 0, nullptr) == 0) {
    *error = std::string(path) + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

// The figure centred on a size x size square, or an empty picture with the
// reason in *error.
RgbaPicture CutIcon(const RgbaPicture& sprite, int size, std::string* error) {
  int left = sprite.width, top = sprite.height, right = -1, bottom = -1;
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      if (sprite.At(x, y).a == 0) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  if (right < 0) {
    *error = "the sprite is fully transparent";
    return {};
  }
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  if (w > size || h > size) {
    *error = "the figure (" + std::to_string(w) + " x " + std::to_string(h) +
             ") is larger than the icon";
    return {};
  }
  RgbaPicture icon(size, size);
  const int x0 = (size - w) / 2;
  const int y0 = (size - h) / 2;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) icon.At(x0 + x, y0 + y) = sprite.At(left + x, top + y);
  }
  return icon;
}

bool WritePixelsSource(const std::string& path, const RgbaPicture& icon, std::string* error) {
  std::ofstream out(path, std::ios::trunc);
  out << "// Written by make_icon from assets/chara.png; not edited by hand.\n"
         "#include \"backends/sdl/window_icon.h\"\n\n"
         "namespace pelto::platform {\n\n"
         "const int kWindowIconSize = "
      << icon.width << ";\nconst unsigned char kWindowIconRgba[] = {";
  std::size_t n = 0;
  for (const Rgba& p : icon.pixels) {
    for (const unsigned v : {p.r, p.g, p.b, p.a}) {
      out << (n++ % 16 == 0 ? "\n    " : " ") << v << ",";
    }
  }
  out << "\n};\n\n}  // namespace pelto::platform\n";
  out.close();
  if (!out) {
    *error = path + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_icon SPRITE.png SIZE ICON.png PIXELS.cpp\n");
    return 2;
  }
  char* end = nullptr;
  const long size = std::strtol(argv[2], &end, 10);
  if (*end != '\0' || size < 16 || size > 512) return Fail("SIZE must be 16 to 512");
  std::string error;
  RgbaPicture sprite;
  if (!ReadRgba(argv[1], &sprite, &error)) return Fail(error);
  const RgbaPicture icon = CutIcon(sprite, static_cast<int>(size), &error);
  if (icon.width == 0) return Fail(error);
  const auto png = pelto::assets::EncodePngRgba(icon, &error);
  if (!png) return Fail(error);
  if (!pelto::assets::WriteWholeFile(argv[3], *png, &error)) return Fail(error);
  if (!WritePixelsSource(argv[4], icon, &error)) return Fail(error);
  return 0;
}
