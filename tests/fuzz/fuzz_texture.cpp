// libFuzzer target: the whole texture loader from memory (either format,
// scaling to powers of two, the mip chain) on a fake device.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_limits.h"
#include "tests/fuzz/load_checks.h"

namespace {

// Inputs beyond the fuzz bounds stop after the decode; the rest go through
// the whole loader (which decodes them again, with the real bounds).
pelto::fuzz::Violation Check(std::span<const std::uint8_t> data) {
  pelto::image::Image image;
  const pelto::image::DecodeStatus status =
      pelto::image::DecodeImage(data, &image, pelto::fuzz::kFuzzLimits);
  pelto::fuzz::Violation violation = pelto::fuzz::CheckDecode(status, image);
  if (violation.empty() && status != pelto::image::DecodeStatus::kTooLarge) {
    violation = pelto::fuzz::CheckTextureLoad(data);
  }
  return violation;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pelto::fuzz::Violation violation = Check({data, size});
  if (!violation.empty()) {
    std::fprintf(stderr, "load check failed: %s\n", violation.c_str());
    std::abort();
  }
  return 0;
}
