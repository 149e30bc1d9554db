// The character sprite: a 64 x 64 RGBA picture of an upright figure, head at
// the top, feet on the bottom edge, centred, on a fully transparent ground.
#pragma once

#include "tools/make_assets/image.h"

namespace pelto::assets {

inline constexpr int kCharacterSize = 64;

RgbaPicture DrawCharacter();

}  // namespace pelto::assets
