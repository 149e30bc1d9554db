// The uniform values of the fixed-function program: one array of vec4, laid
// out as below, packed from the device state on the CPU so the program needs
// one upload when anything changed and none when nothing did.
#ifndef PELTO_PLATFORM_D3D9_FFP_UNIFORMS_H_
#define PELTO_PLATFORM_D3D9_FFP_UNIFORMS_H_

#include <array>

#include "d3d9/device_state.h"
#include "d3d9/ffp_key.h"

namespace pelto::d3d9 {

// vec4 indices in the array.
namespace uniform_slot {
constexpr int kWorldView = 0;     // 4 rows of world x view
constexpr int kProjection = 4;    // 4 rows
constexpr int kNormalMatrix = 8;  // 3 rows of the inverse transpose of world x view
constexpr int kMaterialDiffuse = 11;
constexpr int kMaterialAmbient = 12;
constexpr int kMaterialSpecular = 13;
constexpr int kMaterialEmissive = 14;
constexpr int kAmbientAndPower = 15;  // rgb global ambient, w specular power
constexpr int kFogColorAndDensity = 16;
constexpr int kFogRange = 17;     // x start, y end, z 1 / (end - start)
constexpr int kPixelOffset = 18;  // x 1 / viewport width, y 1 / viewport height
constexpr int kAlphaRef = 19;     // x 0..255
constexpr int kTextureFactor = 20;
constexpr int kStageConstant = 21;  // stage 0's D3DTSS_CONSTANT
constexpr int kLights = 22;         // kLightStride vec4 per drawn light:
constexpr int kLightStride = 7;     //   diffuse, specular, ambient, position (w range),
                                    //   direction, attenuation (w falloff), spot cosines
constexpr int kCount = kLights + kLightStride * static_cast<int>(kMaxActiveLights);
}  // namespace uniform_slot

using FfpUniforms = std::array<float, uniform_slot::kCount * 4>;

// The values for a draw with `key` (which names the lights drawn: the first
// enabled ones in index order).
FfpUniforms PackFfpUniforms(const DeviceState& state, const FfpKey& key);

// Row-vector product a x b.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_FFP_UNIFORMS_H_
