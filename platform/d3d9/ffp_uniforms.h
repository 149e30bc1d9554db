// The uniform values of the fixed-function program: one array of vec4, laid
// out as kUniforms declares (ffp_pipeline.h), packed from the device state on the CPU so the
// program needs one upload when anything changed and none when nothing did.
#ifndef PELTO_PLATFORM_D3D9_FFP_UNIFORMS_H_
#define PELTO_PLATFORM_D3D9_FFP_UNIFORMS_H_

#include <array>
#include <cstddef>

#include "d3d9/device_state.h"
#include "d3d9/ffp_key.h"
#include "d3d9/ffp_pipeline.h"

namespace pelto::d3d9 {

using FfpUniforms = std::array<float, static_cast<std::size_t>(kUniformSlots) * 4>;

// The values for a draw with `key` (which names the lights drawn: the first
// enabled ones in index order).
FfpUniforms PackFfpUniforms(const DeviceState& state, const FfpKey& key);

// Row-vector product a x b.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_FFP_UNIFORMS_H_
