// GLSL text of the fixed-function emulation for one key: a pure function of
// the key and the dialect, so it can be checked without GL. Its attribute
// locations and uniform slots are those ffp_pipeline.h declares.
//
// Vertex stage: world x view x projection on row vectors; lighting per vertex
// in camera space (directional, point and spot lights, global ambient,
// material or vertex colours, specular only with SPECULARENABLE); vertex fog
// (linear, exp, exp2; eye distance with RANGEFOGENABLE, else camera-space
// z); then Direct3D's screen conventions turned into GL's: pixel centres on
// integer coordinates, clip z 0..w, and rows stored top-down so that the
// framebuffer's first row is Direct3D's row 0.
// Each stage's texture coordinates are made in the vertex stage: a set of
// the vertex or coordinates generated from the camera-space position,
// normal, reflection vector or sphere map, then the stage's texture matrix.
// Pixel stage: the texture stages up to the first disabled one, each
// sampling its own texture (a projected one divided per pixel) into the
// current or the temporary register; specular add, alpha test against the
// 8-bit reference, table fog from the eye depth, fog blend.
#ifndef PELTO_PLATFORM_D3D9_FFP_SHADER_SOURCE_H_
#define PELTO_PLATFORM_D3D9_FFP_SHADER_SOURCE_H_

#include <string>

#include "d3d9/ffp_key.h"
#include "gl/gl_dialect.h"

namespace pelto::d3d9 {

// The text is written in `dialect`'s shading language: GLSL 3.30 core for
// desktop GL, GLSL ES 3.00 for WebGL 2. Only the header (version and default
// precisions), the uniform array's declaration (ES: in a std140 uniform
// block, vec4 for vec4 the same layout) and the reading of vertex colours
// differ (ES has no BGRA attribute size, so its shader swaps the bytes);
// every result is the same.
std::string FfpVertexShader(const FfpKey& key, const gl::GlDialect& dialect = gl::kCore330);
std::string FfpFragmentShader(const FfpKey& key, const gl::GlDialect& dialect = gl::kCore330);

// Whether every drawn stage's operations are drawn exactly; false for
// operations the emulation replaces with MODULATE.
bool StageOpsSupported(const FfpKey& key);

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_FFP_SHADER_SOURCE_H_
