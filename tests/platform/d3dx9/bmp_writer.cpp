/*
 * Turns a BmpFile description into the bytes of a BMP file and packs rows of pixel values into the
 * stored layout. EncodeBmp builds the info header, masks and palette first, because the file
 * header in front must give the offset at which the pixels start. It copies most fields without
 * checking them against each other, so tests can write contradictory files. Pixel data is taken as
 * it is, usually from PackBmpRows.
 */
#include "tests/platform/d3dx9/bmp_writer.h"

namespace pelto::test {

namespace {

// Writes the low 16 bits, low byte first, as BMP is little-endian; higher bits are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const BmpFile& file) {
  std::vector<std::uint8_t> info;
  // The core header stores 16-bit sizes and has no fields for compression, colour count or masks,
  // so those members are ignored.
  if (file.header_size == 12) {
    PutU32(info, 12);
    PutU16(info, static_cast<std::uint32_t>(file.width));
    PutU16(info, static_cast<std::uint32_t>(file.height));
    PutU16(info, file.planes);
    PutU16(info, file.bits_per_pixel);
  } else {
    PutU32(info, file.header_size);
    PutU32(info, static_cast<std::uint32_t>(file.width));
    PutU32(info, static_cast<std::uint32_t>(file.height));
    PutU16(info, file.planes);
    PutU16(info, file.bits_per_pixel);
    PutU32(info, file.compression);
    PutU32(info, static_cast<std::uint32_t>(file.pixel_data.size()));
    PutU32(info, 2835);  // 72 dpi
    PutU32(info, 2835);
    PutU32(info, file.colors_used);
    PutU32(info, 0);
    for (std::uint32_t mask : file.masks) {
      PutU32(info, mask);
    }
    // Only ever grows the header: 124 with four masks goes from 56 to 124 bytes, while a 40-byte
    // header keeps its masks as extra bytes behind it.
    if (info.size() < file.header_size) {
      info.resize(file.header_size, 0);
    }
  }
  for (std::uint32_t color : file.palette) {
    // Entries are stored blue, green, red; the fourth, zero byte exists only outside the core
    // format.
    info.push_back(static_cast<std::uint8_t>(color));
    info.push_back(static_cast<std::uint8_t>(color >> 8));
    info.push_back(static_cast<std::uint8_t>(color >> 16));
    if (file.header_size != 12) {
      info.push_back(0);
    }
  }
  // The file header takes 14 bytes, so a 40-byte header without masks or palette puts the pixels
  // at 54.
  const std::uint32_t offset = static_cast<std::uint32_t>(14 + info.size());
  std::vector<std::uint8_t> out = {'B', 'M'};
  PutU32(out, offset + static_cast<std::uint32_t>(file.pixel_data.size()));
  PutU32(out, 0);
  PutU32(out, offset);
  out.insert(out.end(), info.begin(), info.end());
  out.insert(out.end(), file.pixel_data.begin(), file.pixel_data.end());
  return out;
}

std::vector<std::uint8_t> PackBmpRows(const std::vector<std::vector<std::uint32_t>>& rows,
                                      unsigned bits_per_pixel) {
  std::vector<std::uint8_t> out;
  for (const auto& row : rows) {
    std::vector<std::uint8_t> bytes;
    if (bits_per_pixel < 8) {
      bytes.resize((row.size() * bits_per_pixel + 7) / 8, 0);
      for (std::size_t x = 0; x < row.size(); ++x) {
        const std::size_t bit = x * bits_per_pixel;
        // The leftmost pixel goes in the highest bits: at 4 bits, pixel 0 is shifted by 4 and
        // pixel 1 by 0. Values must fit the depth, or they spill into a neighbour.
        bytes[bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bits_per_pixel - bit % 8));
      }
    } else {
      for (std::uint32_t v : row) {
        for (unsigned b = 0; b < bits_per_pixel / 8; ++b) {
          bytes.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
        }
      }
    }
    // Rows end on a 4-byte boundary, so 9 bytes become 12 and 12 stay 12.
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

}  // namespace pelto::test
