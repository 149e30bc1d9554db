// Builds PNG files for tests through libpng's writer, and damages them.
#ifndef PELTO_TESTS_PLATFORM_D3DX9_PNG_WRITER_H_
#define PELTO_TESTS_PLATFORM_D3DX9_PNG_WRITER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelto::test {

struct PngFile {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bit_depth = 8;
  int color_type = 2;  // PNG_COLOR_TYPE_RGB
  bool interlaced = false;
  // Samples as stored: rows of packed samples, 16-bit ones big-endian.
  std::vector<std::uint8_t> samples;
  std::vector<std::uint32_t> palette;       // 0x00RRGGBB entries
  std::vector<std::uint8_t> palette_alpha;  // tRNS for a palette image
  std::optional<std::uint16_t> trns_gray;   // tRNS for a gray image
  std::optional<std::uint32_t> trns_rgb;    // tRNS for an RGB image, 0x00RRGGBB (8-bit)
  std::optional<double> gamma;              // gAMA, as the file's encoding exponent
  bool srgb = false;                        // sRGB chunk
};

std::vector<std::uint8_t> EncodePng(const PngFile& file);

// Offset of the first chunk of this type (its length field), or npos.
std::size_t FindPngChunk(const std::vector<std::uint8_t>& png, const std::string& type);

// Rewrites the 4-byte big-endian field at offset and recomputes the CRC of
// the chunk that starts at chunk_offset, so the change still looks valid.
void PatchPngChunk(std::vector<std::uint8_t>& png, std::size_t chunk_offset, std::size_t offset,
                   std::uint32_t value);

// Inserts a chunk with a valid CRC at offset (where a chunk starts).
void InsertPngChunk(std::vector<std::uint8_t>& png, std::size_t offset, const std::string& type,
                    const std::vector<std::uint8_t>& data);

}  // namespace pelto::test

#endif  // PELTO_TESTS_PLATFORM_D3DX9_PNG_WRITER_H_
