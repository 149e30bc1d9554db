// Small integer colour helpers shared by the tile and figure painters.
#pragma once

#include <algorithm>

#include "tools/make_assets/image.h"

namespace pelto::assets {

inline std::uint8_t ClampByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// a + (b - a) * t / 256, t in 0..256.
inline Rgb Mix(Rgb a, Rgb b, int t) {
  return {ClampByte(a.r + ((b.r - a.r) * t) / 256), ClampByte(a.g + ((b.g - a.g) * t) / 256),
          ClampByte(a.b + ((b.b - a.b) * t) / 256)};
}

// Adds the same amount to every channel (lighter when positive).
inline Rgb Brighten(Rgb c, int amount) {
  return {ClampByte(c.r + amount), ClampByte(c.g + amount), ClampByte(c.b + amount)};
}

// Multiplies every channel by percent / 100.
inline Rgb ScalePercent(Rgb c, int percent) {
  return {ClampByte(c.r * percent / 100), ClampByte(c.g * percent / 100),
          ClampByte(c.b * percent / 100)};
}

}  // namespace pelto::assets
