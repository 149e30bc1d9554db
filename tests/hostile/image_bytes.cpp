/*
 * Builds BMP and PNG files in memory by appending fields to a byte vector, and moves such vectors
 * to and from disk. BMP fields go through the little-endian helpers, PNG fields through the
 * big-endian one. Neither builder checks its arguments against each other, so header values that
 * contradict the pixel data reach the output unchanged.
 */
#include "tests/hostile/image_bytes.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

namespace pelto::test {
namespace {

void PutU16(Bytes* b, std::uint32_t v) {
  b->push_back(static_cast<std::uint8_t>(v));
  b->push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(Bytes* b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

void PutU32BigEndian(Bytes* b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b->push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length field counts the data alone, while the CRC covers type and data, so `start` is taken
// after the length is written. Empty data still gives a valid chunk, as IEND needs.
void PutChunk(Bytes* png, const char type[4], const Bytes& data) {
  PutU32BigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png->size();
  png->insert(png->end(), type, type + 4);
  png->insert(png->end(), data.begin(), data.end());
  const uLong crc = crc32(0, png->data() + start, static_cast<uInt>(png->size() - start));
  PutU32BigEndian(png, static_cast<std::uint32_t>(crc));
}

}  // namespace

Bytes BuildBmp(const BmpFields& f) {
  constexpr std::uint32_t kHeaders = 14 + 40;
  // With 256 palette entries this is 54 + 1024 = 1078. It follows the entries really written, not
  // `colors_used`, which may disagree.
  const std::uint32_t offset = kHeaders + 4 * f.palette_entries;
  const std::uint32_t file_size = offset + static_cast<std::uint32_t>(f.pixels.size());
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  PutU32(&b, file_size);
  PutU32(&b, 0);
  PutU32(&b, offset);
  PutU32(&b, 40);
  PutU32(&b, static_cast<std::uint32_t>(f.width));
  // A negative height keeps its two's complement bits: -16 is stored as 0xFFFFFFF0.
  PutU32(&b, static_cast<std::uint32_t>(f.height));
  PutU16(&b, 1);  // planes
  PutU16(&b, f.bits_per_pixel);
  PutU32(&b, f.compression);
  PutU32(&b, static_cast<std::uint32_t>(f.pixels.size()));
  PutU32(&b, 2835);  // 72 dpi
  PutU32(&b, 2835);
  PutU32(&b, f.colors_used);
  PutU32(&b, 0);
  for (std::uint32_t i = 0; i < f.palette_entries; ++i) {
    // A grey ramp that wraps after 255, so entry 256 is black again.
    const auto v = static_cast<std::uint8_t>(i);
    b.insert(b.end(), {v, v, v, 0});
  }
  b.insert(b.end(), f.pixels.begin(), f.pixels.end());
  return b;
}

Bytes BuildPng(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth,
               std::uint8_t colour_type, const Bytes& scanlines) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  PutU32BigEndian(&ihdr, width);
  PutU32BigEndian(&ihdr, height);
  ihdr.insert(ihdr.end(), {bit_depth, colour_type, 0, 0, 0});
  PutChunk(&png, "IHDR", ihdr);

  // `packed_size` goes in as the buffer's worst-case capacity and comes back as the compressed
  // length, to which the buffer is then cut.
  uLongf packed_size = compressBound(static_cast<uLong>(scanlines.size()));
  Bytes packed(packed_size);
  compress2(packed.data(), &packed_size, scanlines.data(), static_cast<uLong>(scanlines.size()),
            Z_BEST_COMPRESSION);
  packed.resize(packed_size);
  PutChunk(&png, "IDAT", packed);
  PutChunk(&png, "IEND", {});
  return png;
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty vector.
  return {std::istreambuf_iterator<char>(in), {}};
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace pelto::test
