// The two pictures the viewer draws with, read the plain way: BGRA texels,
// rows from the top down.
#ifndef PELTO_BENCH_BASELINE_IMAGE_FILES_H_
#define PELTO_BENCH_BASELINE_IMAGE_FILES_H_

#include <cstdint>
#include <string>
#include <vector>

namespace pelto::baseline {

struct BgraImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> texels;  // width * height * 4 bytes
};

// An uncompressed 24- or 32-bit BMP. Returns false and sets *error otherwise.
bool ReadBmpFile(const std::string& path, BgraImage* out, std::string* error);

// Any PNG, through libpng's simplified reader.
bool ReadPngFile(const std::string& path, BgraImage* out, std::string* error);

// Writes 8-bit RGB rows, top row first, as a PNG file.
bool WriteRgbPng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width,
                 int height, std::string* error);

}  // namespace pelto::baseline

#endif  // PELTO_BENCH_BASELINE_IMAGE_FILES_H_
