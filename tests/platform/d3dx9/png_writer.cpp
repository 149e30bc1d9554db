#include "tests/platform/d3dx9/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace pelto::test {

namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

std::uint32_t ReadBigEndian(const std::vector<std::uint8_t>& d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) |
         (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

void WriteBigEndian(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    d[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  }
}

}  // namespace

namespace {

int Channels(int color_type) {
  switch (color_type) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

// Everything libpng reads while writing, prepared before its setjmp frame.
struct WriteInputs {
  std::vector<png_color> palette;
  std::vector<std::uint8_t> samples;
  std::vector<png_bytep> rows;
  std::vector<std::uint8_t> out;
};

bool Write(png_structp png, png_infop info, const PngFile& file, WriteInputs* in) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_set_write_fn(png, &in->out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, file.width, file.height, file.bit_depth, file.color_type,
               file.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!in->palette.empty()) {
    png_set_PLTE(png, info, in->palette.data(), static_cast<int>(in->palette.size()));
  }
  if (!file.palette_alpha.empty()) {
    png_set_tRNS(png, info, file.palette_alpha.data(), static_cast<int>(file.palette_alpha.size()),
                 nullptr);
  }
  if (file.trns_gray || file.trns_rgb) {
    png_color_16 color{};
    if (file.trns_gray) {
      color.gray = *file.trns_gray;
    } else {
      color.red = static_cast<png_uint_16>((*file.trns_rgb >> 16) & 0xFF);
      color.green = static_cast<png_uint_16>((*file.trns_rgb >> 8) & 0xFF);
      color.blue = static_cast<png_uint_16>(*file.trns_rgb & 0xFF);
    }
    png_set_tRNS(png, info, nullptr, 0, &color);
  }
  if (file.srgb) {
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  }
  if (file.gamma) {
    png_set_gAMA(png, info, *file.gamma);
  }
  png_write_info(png, info);
  png_write_image(png, in->rows.data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PngFile& file) {
  WriteInputs in;
  for (std::uint32_t c : file.palette) {
    in.palette.push_back(png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                                   static_cast<png_byte>(c)});
  }
  const std::size_t row_bytes =
      (std::size_t{file.width} * Channels(file.color_type) * file.bit_depth + 7) / 8;
  in.samples = file.samples;
  in.samples.resize(row_bytes * file.height, 0);
  for (std::uint32_t y = 0; y < file.height; ++y) {
    in.rows.push_back(in.samples.data() + y * row_bytes);
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool written = Write(png, info, file, &in);
  png_destroy_write_struct(&png, &info);
  if (!written) {
    throw std::runtime_error("test PNG could not be written");
  }
  return in.out;
}

std::size_t FindPngChunk(const std::vector<std::uint8_t>& png, const std::string& type) {
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = ReadBigEndian(png, at);
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == type) {
      return at;
    }
    at += 12 + std::size_t{length};
  }
  return std::string::npos;
}

void PatchPngChunk(std::vector<std::uint8_t>& png, std::size_t chunk_offset, std::size_t offset,
                   std::uint32_t value) {
  WriteBigEndian(png, offset, value);
  const std::uint32_t length = ReadBigEndian(png, chunk_offset);
  const uLong crc = crc32(0, png.data() + chunk_offset + 4, 4 + length);
  WriteBigEndian(png, chunk_offset + 8 + length, static_cast<std::uint32_t>(crc));
}

void InsertPngChunk(std::vector<std::uint8_t>& png, std::size_t offset, const std::string& type,
                    const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> chunk(12 + data.size());
  WriteBigEndian(chunk, 0, static_cast<std::uint32_t>(data.size()));
  std::copy(type.begin(), type.end(), chunk.begin() + 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(4 + data.size()));
  WriteBigEndian(chunk, 8 + data.size(), static_cast<std::uint32_t>(crc));
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(offset), chunk.begin(), chunk.end());
}

}  // namespace pelto::test
