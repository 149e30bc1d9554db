// Run-length encoded BMP pixel data (RLE8 and RLE4).
#ifndef PELTO_PLATFORM_D3DX9_BMP_RLE_H_
#define PELTO_PLATFORM_D3DX9_BMP_RLE_H_

#include <cstdint>
#include <span>

#include "d3dx9/bmp_header.h"

namespace pelto::image {

// Expands the RLE stream at header.pixel_offset into palette indices, rows
// top-down, into indices (width * height entries, which the caller has set
// to 0: pixels the stream skips with a delta or leaves at end-of-bitmap keep
// palette entry 0). A run, literal or delta that goes past the end of a row
// or of the image, and a stream that ends before the last row without an
// end-of-bitmap mark, are invalid data.
DecodeStatus DecodeBmpRle(const BmpHeader& header, std::span<const std::uint8_t> data,
                          std::span<std::uint8_t> indices);

}  // namespace pelto::image

#endif  // PELTO_PLATFORM_D3DX9_BMP_RLE_H_
