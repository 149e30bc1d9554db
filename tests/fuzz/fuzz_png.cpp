// libFuzzer target: the PNG decoder alone.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_limits.h"
#include "tests/fuzz/load_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pelto::fuzz::Violation violation =
      pelto::fuzz::CheckPngDecode({data, size}, pelto::fuzz::kFuzzLimits);
  if (!violation.empty()) {
    std::fprintf(stderr, "load check failed: %s\n", violation.c_str());
    // libFuzzer takes an abort for a crash and keeps the input; a plain return would not report
    // the violation.
    std::abort();
  }
  return 0;
}
