// The runtime's clock and its linear congruential generator, with the
// constants of the Windows C runtime, so a seed gives the same sequence as
// there.
#include <pelto_crt.h>

#include <ctime>

#include "host/run.h"

namespace pelto::crt {
namespace {
std::uint32_t g_state = 1;  // the state before any Srand
}  // namespace

std::int64_t Time(std::int64_t* out) {
  const auto& fixed = platform::CurrentSettings().time;
  const std::int64_t now = fixed ? *fixed : static_cast<std::int64_t>(std::time(nullptr));
  if (out != nullptr) *out = now;
  return now;
}

void Srand(unsigned int seed) { g_state = seed; }

int Rand() {
  g_state = g_state * 214013u + 2531011u;  // wraps modulo 2^32
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

}  // namespace pelto::crt
