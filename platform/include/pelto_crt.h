// The C runtime's clock and generator as the Windows runtime defines them
// (glibc's rand is a different generator). The viewer reaches these through
// its runtime binding (render/runtime.h), never through libc's names.
#ifndef PELTO_PLATFORM_PELTO_CRT_H_
#define PELTO_PLATFORM_PELTO_CRT_H_

#include <cstdint>

namespace pelto::crt {
std::int64_t Time(std::int64_t* out);
void Srand(unsigned int seed);
int Rand();
inline constexpr int kRandMax = 0x7FFF;
}  // namespace pelto::crt

#endif  // PELTO_PLATFORM_PELTO_CRT_H_
