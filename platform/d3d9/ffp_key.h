// The device state bits the fixed-function emulation's GLSL depends on. Two
// draws with equal keys use the same program; everything else (matrices,
// colours, fog distances) goes to the program as uniforms.
#ifndef PELTO_PLATFORM_D3D9_FFP_KEY_H_
#define PELTO_PLATFORM_D3D9_FFP_KEY_H_

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <string>

#include "d3d9/device_state.h"
#include "d3d9/ffp_pipeline.h"
#include "d3d9/fvf_layout.h"

namespace pelto::d3d9 {

enum class MaterialSource : std::uint8_t { kMaterial, kVertexDiffuse, kVertexSpecular };

enum class FogKind : std::uint8_t {
  kNone,
  kVertex,    // computed per vertex from FOGVERTEXMODE, interpolated
  kPixel,     // computed per pixel from FOGTABLEMODE and the depth (see fog_from_z)
  kSupplied,  // the vertex's specular alpha is the fog amount
};

struct FfpKey {
  // Vertex inputs: Bit(a) for each attribute the vertex carries and the
  // program reads (of the texture coordinate sets, those a drawn stage reads).
  AttributeBits inputs = Bit(Attribute::kPosition);
  // The position is in screen space already (D3DFVF_XYZRHW): no transforms,
  // no lighting, no vertex fog.
  bool pretransformed = false;

  // Lighting.
  bool lighting = false;
  std::uint8_t light_count = 0;  // enabled lights drawn, up to kMaxActiveLights
  std::array<std::uint8_t, kMaxActiveLights> light_types{};  // D3DLIGHTTYPE
  bool specular = false;  // SPECULARENABLE: computed and added after texturing
  bool local_viewer = true;
  bool normalize_normals = false;
  MaterialSource diffuse_source = MaterialSource::kMaterial;
  MaterialSource ambient_source = MaterialSource::kMaterial;
  MaterialSource specular_source = MaterialSource::kMaterial;
  MaterialSource emissive_source = MaterialSource::kMaterial;

  // Fog.
  FogKind fog = FogKind::kNone;
  std::uint8_t fog_mode = D3DFOG_NONE;  // D3DFOGMODE for kVertex and kPixel
  bool range_fog = false;
  // Pixel fog reads the device depth z (0..1) under an affine projection
  // (fourth column 0, 0, 0, 1), and the eye-relative w under any other.
  bool fog_from_z = false;

  bool flat_shading = false;

  // The texture stages, up to the first disabled one.
  std::array<StageKey, kDrawnStages> stages = kDefaultStages;

  std::uint8_t alpha_func = D3DCMP_ALWAYS;  // ALWAYS when the alpha test is off

  bool Has(Attribute a) const { return (inputs & Bit(a)) != 0; }
  void Set(Attribute a, bool present) {
    inputs = static_cast<AttributeBits>(present ? inputs | Bit(a) : inputs & ~Bit(a));
  }

  bool operator==(const FfpKey&) const = default;
};

// What a stage samples: nothing (opaque white), a texture without alpha
// (X8R8G8B8, alpha 1), or one with alpha.
enum class StageTexture { kNone, kOpaque, kWithAlpha };
using StageTextures = std::array<StageTexture, kDrawnStages>;

// Whether a stage operation reads its third argument (COLORARG0, ALPHAARG0).
constexpr bool ReadsArg0(int op) { return op == D3DTOP_MULTIPLYADD || op == D3DTOP_LERP; }

// The key for drawing vertices of `layout` with `state`, stage n sampling
// textures[n].
//
// Where the alpha that reaches the alpha test is 1 for certain (taken from a
// texture without alpha, or from no texture), the test's outcome is known
// and the key says ALWAYS or NEVER: a program that cannot discard lets the
// driver test and write depth before shading.
FfpKey MakeFfpKey(const DeviceState& state, const FvfLayout& layout, const StageTextures& textures);

// The same with stage 0 sampling `texture` and no other stage a texture.
inline FfpKey MakeFfpKey(const DeviceState& state, const FvfLayout& layout, StageTexture texture) {
  StageTextures textures{};
  textures[0] = texture;
  return MakeFfpKey(state, layout, textures);
}

// A compact text form, for maps and messages.
std::string KeyString(const FfpKey& key);

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_FFP_KEY_H_
