// The fixed-function program's interface, declared once:
//   - the vertex attributes: a location is the attribute's place in
//     kAttributes, its GLSL name and type and its vertex format sit beside it;
//   - the uniform array: a slot is the sum of the rows declared before it;
//   - the texture stages the program draws, and which stage state each
//     stage's key field keeps.
// The shader generator writes its declarations and reads from these, the
// uniform packer writes to their slots, the vertex stream binds their
// locations, and the key and the undrawn-state checks read the stage table.
// An attribute, a uniform or a stage field is declared here once; elsewhere
// only the code that computes or uses its value is written.
#ifndef PELTO_PLATFORM_D3D9_FFP_PIPELINE_H_
#define PELTO_PLATFORM_D3D9_FFP_PIPELINE_H_

#include <d3d9.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "d3d9/device_state.h"
#include "d3d9/fvf_layout.h"

namespace pelto::d3d9 {

// Vertex attributes, in location order.
enum class Attribute : std::uint8_t { kPosition, kNormal, kDiffuse, kSpecular, kTexcoord };

// How an attribute's bytes are read.
enum class AttributeFormat : std::uint8_t {
  kPosition,  // three floats, or four (x, y, z, rhw) for a pre-transformed vertex
  kFloat3,    // three floats
  kColor,     // a D3DCOLOR, 0xAARRGGBB
  kTexcoord,  // one or two floats of the stage's coordinate set (further ones unused)
};

struct AttributeInfo {
  Attribute id;
  const char* name;  // in GLSL
  const char* glsl_type;
  AttributeFormat format;
};

inline constexpr std::array kAttributes = {
    AttributeInfo{Attribute::kPosition, "a_position", "vec4", AttributeFormat::kPosition},
    AttributeInfo{Attribute::kNormal, "a_normal", "vec3", AttributeFormat::kFloat3},
    AttributeInfo{Attribute::kDiffuse, "a_diffuse", "vec4", AttributeFormat::kColor},
    AttributeInfo{Attribute::kSpecular, "a_specular", "vec4", AttributeFormat::kColor},
    AttributeInfo{Attribute::kTexcoord, "a_texcoord", "vec2", AttributeFormat::kTexcoord},
};

constexpr unsigned Location(Attribute a) { return static_cast<unsigned>(a); }
constexpr const AttributeInfo& Info(Attribute a) { return kAttributes[Location(a)]; }

// One bit per attribute, for the set a vertex carries.
constexpr std::uint8_t Bit(Attribute a) { return static_cast<std::uint8_t>(1u << Location(a)); }

// The byte offset of `a` in a vertex of `layout`, texture coordinates taken
// from set `texcoord_set`; -1 where the vertex has none.
constexpr int AttributeOffset(const FvfLayout& layout, Attribute a, UINT texcoord_set) {
  switch (a) {
    case Attribute::kPosition:
      return 0;
    case Attribute::kNormal:
      return layout.normal;
    case Attribute::kDiffuse:
      return layout.diffuse;
    case Attribute::kSpecular:
      return layout.specular;
    case Attribute::kTexcoord:
      return texcoord_set < layout.texcoord_sets ? layout.texcoord[texcoord_set] : -1;
  }
  return -1;
}

// The attributes a vertex of `layout` carries, as bits.
constexpr std::uint8_t AttributesOf(const FvfLayout& layout, UINT texcoord_set) {
  std::uint8_t bits = 0;
  for (const AttributeInfo& info : kAttributes) {
    if (AttributeOffset(layout, info.id, texcoord_set) >= 0) bits |= Bit(info.id);
  }
  return bits;
}

// The fixed-function uniforms: one array of vec4, each entry `rows` long.
enum class Uniform : std::uint8_t {
  kWorldView,     // 4 rows of world x view
  kProjection,    // 4 rows
  kNormalMatrix,  // 3 rows of the inverse transpose of world x view
  kMaterialDiffuse,
  kMaterialAmbient,
  kMaterialSpecular,
  kMaterialEmissive,
  kAmbientAndPower,  // rgb global ambient, w specular power
  kFogColorAndDensity,
  kFogRange,       // x start, y end, z 1 / (end - start)
  kPixelOffset,    // x 1 / viewport width, y 1 / viewport height, z its X, w its Y
  kAlphaRef,       // x 0..255
  kTextureFactor,  // D3DRS_TEXTUREFACTOR
  kStageConstant,  // each drawn stage's D3DTSS_CONSTANT
  kLights,         // kLightRows rows per drawn light
};

// The rows of one drawn light.
enum class LightRow : std::uint8_t {
  kDiffuse,
  kSpecular,
  kAmbient,
  kPosition,  // w range
  kDirection,
  kAttenuation,  // w falloff
  kSpotCosines,  // x cos(theta / 2), y cos(phi / 2)
};
inline constexpr int kLightRows = static_cast<int>(LightRow::kSpotCosines) + 1;

// Texture stages the program draws (stages from this one on are announced
// as not drawn when enabled).
inline constexpr std::size_t kDrawnStages = 1;

struct UniformInfo {
  Uniform id;
  int rows;
};

inline constexpr std::array kUniforms = {
    UniformInfo{Uniform::kWorldView, 4},
    UniformInfo{Uniform::kProjection, 4},
    UniformInfo{Uniform::kNormalMatrix, 3},
    UniformInfo{Uniform::kMaterialDiffuse, 1},
    UniformInfo{Uniform::kMaterialAmbient, 1},
    UniformInfo{Uniform::kMaterialSpecular, 1},
    UniformInfo{Uniform::kMaterialEmissive, 1},
    UniformInfo{Uniform::kAmbientAndPower, 1},
    UniformInfo{Uniform::kFogColorAndDensity, 1},
    UniformInfo{Uniform::kFogRange, 1},
    UniformInfo{Uniform::kPixelOffset, 1},
    UniformInfo{Uniform::kAlphaRef, 1},
    UniformInfo{Uniform::kTextureFactor, 1},
    UniformInfo{Uniform::kStageConstant, static_cast<int>(kDrawnStages)},
    UniformInfo{Uniform::kLights, static_cast<int>(kMaxActiveLights) * kLightRows},
};

// The first vec4 of each entry in the array: the rows before it, summed.
inline constexpr std::array<int, kUniforms.size() + 1> kUniformStarts = [] {
  std::array<int, kUniforms.size() + 1> starts{};
  for (std::size_t i = 0; i < kUniforms.size(); ++i) starts[i + 1] = starts[i] + kUniforms[i].rows;
  return starts;
}();

constexpr int Slot(Uniform u) { return kUniformStarts[static_cast<std::size_t>(u)]; }
constexpr int Rows(Uniform u) { return kUniforms[static_cast<std::size_t>(u)].rows; }

// The vec4 count of the whole array.
inline constexpr int kUniformSlots = kUniformStarts.back();

// Row `row` of drawn light `index`.
constexpr int LightRowSlot(int index, LightRow row) {
  return Slot(Uniform::kLights) + kLightRows * index + static_cast<int>(row);
}

// What one drawn texture stage's key keeps: whether a texture is bound and
// the stage state listed in kStageFields.
struct StageKey {
  bool texture = false;  // a texture is bound; otherwise the stage samples opaque white
  std::uint8_t color_op = D3DTOP_MODULATE;
  std::uint8_t color_arg1 = D3DTA_TEXTURE;
  std::uint8_t color_arg2 = D3DTA_CURRENT;
  std::uint8_t alpha_op = D3DTOP_SELECTARG1;
  std::uint8_t alpha_arg1 = D3DTA_TEXTURE;
  std::uint8_t alpha_arg2 = D3DTA_CURRENT;

  bool operator==(const StageKey&) const = default;
};

enum class StageFieldKind : std::uint8_t { kOperation, kArgument };

struct StageField {
  std::uint8_t StageKey::*member;
  D3DTEXTURESTAGESTATETYPE state;
  StageFieldKind kind;
  const char* name;
};

inline constexpr std::array kStageFields = {
    StageField{&StageKey::color_op, D3DTSS_COLOROP, StageFieldKind::kOperation, "color_op"},
    StageField{&StageKey::color_arg1, D3DTSS_COLORARG1, StageFieldKind::kArgument, "color_arg1"},
    StageField{&StageKey::color_arg2, D3DTSS_COLORARG2, StageFieldKind::kArgument, "color_arg2"},
    StageField{&StageKey::alpha_op, D3DTSS_ALPHAOP, StageFieldKind::kOperation, "alpha_op"},
    StageField{&StageKey::alpha_arg1, D3DTSS_ALPHAARG1, StageFieldKind::kArgument, "alpha_arg1"},
    StageField{&StageKey::alpha_arg2, D3DTSS_ALPHAARG2, StageFieldKind::kArgument, "alpha_arg2"},
};

// Each table is in its enum's order, so that an entry's place is its id.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < kAttributes.size(); ++i) {
    if (static_cast<std::size_t>(kAttributes[i].id) != i) return false;
  }
  for (std::size_t i = 0; i < kUniforms.size(); ++i) {
    if (static_cast<std::size_t>(kUniforms[i].id) != i) return false;
  }
  return true;
}
static_assert(InOrder(), "kAttributes and kUniforms list their enums in order");
static_assert(kAttributes.size() <= 8, "the key keeps the attributes as bits of one byte");
static_assert(kDrawnStages >= 1 && kDrawnStages <= kTextureStageCount);

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_FFP_PIPELINE_H_
