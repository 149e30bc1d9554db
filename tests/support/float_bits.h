// Float render states (fog start and end, density, ...) travel as the bit
// pattern of the float in a DWORD.
#ifndef PELTO_TESTS_SUPPORT_FLOAT_BITS_H_
#define PELTO_TESTS_SUPPORT_FLOAT_BITS_H_

#include <cstdint>
#include <cstring>

namespace pelto::test {

inline std::uint32_t FloatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The float a render state value carries (its low 32 bits).
inline float FloatFromBits(std::uint64_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace pelto::test

#endif  // PELTO_TESTS_SUPPORT_FLOAT_BITS_H_
