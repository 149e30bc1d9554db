// What must hold for any input, valid or not, fed to the decoders and the
// texture loader. Shared by the fuzz targets (which abort on a violation)
// and the regression test (which replays saved inputs).
#ifndef PELTO_TESTS_FUZZ_LOAD_CHECKS_H_
#define PELTO_TESTS_FUZZ_LOAD_CHECKS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/d3dx9/image.h"

namespace pelto::fuzz {

// An empty string when the result is sound, else what is wrong with it.
using Violation = std::string;

// A decoder's result: on success, the size within the bounds, one pixel per
// position, opaque alpha for an image without alpha; on failure, no pixels.
Violation CheckDecode(image::DecodeStatus status, const image::Image& image);

// Decodes with the BMP or the PNG decoder alone.
Violation CheckBmpDecode(std::span<const std::uint8_t> data, const image::ImageLimits& limits = {});
Violation CheckPngDecode(std::span<const std::uint8_t> data, const image::ImageLimits& limits = {});

// Loads through D3DXCreateTextureFromFileInMemory on a fake device: on
// success, power-of-two sides, a full chain of halving levels, each locked
// once and unlocked, no write outside the rows, the format following the
// image's alpha; on failure, a null pointer. No texture may stay alive after
// it is released. *loaded (if given) tells whether the load succeeded.
Violation CheckTextureLoad(std::span<const std::uint8_t> data, bool* loaded = nullptr);

}  // namespace pelto::fuzz

#endif  // PELTO_TESTS_FUZZ_LOAD_CHECKS_H_
