// libFuzzer target: the whole texture loader from memory (either format, scaling, mip chain).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/load_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pelto::fuzz::Violation violation = pelto::fuzz::CheckTextureLoad({data, size});
  if (!violation.empty()) {
    std::fprintf(stderr, "load check failed: %s\n", violation.c_str());
    std::abort();
  }
  return 0;
}
