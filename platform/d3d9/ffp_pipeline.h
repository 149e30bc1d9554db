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

// Vertex attributes, in location order: one per texture coordinate set.
enum class Attribute : std::uint8_t {
  kPosition,
  kNormal,
  kDiffuse,
  kSpecular,
  kTexcoord0,
  kTexcoord1,
  kTexcoord2,
  kTexcoord3,
  kTexcoord4,
  kTexcoord5,
  kTexcoord6,
  kTexcoord7,
};

// How an attribute's bytes are read.
enum class AttributeFormat : std::uint8_t {
  kPosition,  // three floats, or four (x, y, z, rhw) for a pre-transformed vertex
  kFloat3,    // three floats
  kColor,     // a D3DCOLOR, 0xAARRGGBB
  kTexcoord,  // the 1 to 4 floats of its coordinate set (GL fills the rest with 0, 0, 1)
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
    AttributeInfo{Attribute::kTexcoord0, "a_texcoord0", "vec4", AttributeFormat::kTexcoord},
    AttributeInfo{Attribute::kTexcoord1, "a_texcoord1", "vec4", AttributeFormat::kTexcoord},
    AttributeInfo{Attribute::kTexcoord2, "a_texcoord2", "vec4", AttributeFormat::kTexcoord},
    AttributeInfo{Attribute::kTexcoord3, "a_texcoord3", "vec4", AttributeFormat::kTexcoord},
    AttributeInfo{Attribute::kTexcoord4, "a_texcoord4", "vec4", AttributeFormat::kTexcoord},
    AttributeInfo{Attribute::kTexcoord5, "a_texcoord5", "vec4", AttributeFormat::kTexcoord},
    AttributeInfo{Attribute::kTexcoord6, "a_texcoord6", "vec4", AttributeFormat::kTexcoord},
    AttributeInfo{Attribute::kTexcoord7, "a_texcoord7", "vec4", AttributeFormat::kTexcoord},
};

constexpr unsigned Location(Attribute a) { return static_cast<unsigned>(a); }
constexpr const AttributeInfo& Info(Attribute a) { return kAttributes[Location(a)]; }

// The attribute of texture coordinate set `set` (0..7).
constexpr Attribute TexcoordAttribute(UINT set) {
  return static_cast<Attribute>(Location(Attribute::kTexcoord0) + set);
}
constexpr bool IsTexcoord(Attribute a) { return Location(a) >= Location(Attribute::kTexcoord0); }

// One bit per attribute, for the set a vertex carries.
using AttributeBits = std::uint16_t;
constexpr AttributeBits Bit(Attribute a) { return static_cast<AttributeBits>(1u << Location(a)); }

// The byte offset of `a` in a vertex of `layout`; -1 where the vertex has none.
constexpr int AttributeOffset(const FvfLayout& layout, Attribute a) {
  switch (a) {
    case Attribute::kPosition:
      return 0;
    case Attribute::kNormal:
      return layout.normal;
    case Attribute::kDiffuse:
      return layout.diffuse;
    case Attribute::kSpecular:
      return layout.specular;
    default: {
      const UINT set = Location(a) - Location(Attribute::kTexcoord0);
      return set < layout.texcoord_sets ? layout.texcoord[set] : -1;
    }
  }
}

// The attributes a vertex of `layout` carries, as bits.
constexpr AttributeBits AttributesOf(const FvfLayout& layout) {
  AttributeBits bits = 0;
  for (const AttributeInfo& info : kAttributes) {
    if (AttributeOffset(layout, info.id) >= 0) bits |= Bit(info.id);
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
  kTextureMatrix,  // 4 rows of D3DTS_TEXTUREn for each drawn stage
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

// Texture stages the program draws: all that Direct3D 9 has. WebGL 2 and
// GL 3.3 core both give a fragment shader at least 16 texture units.
inline constexpr std::size_t kDrawnStages = 8;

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
    UniformInfo{Uniform::kTextureMatrix, 4 * static_cast<int>(kDrawnStages)},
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

// The first of the 4 rows of stage `stage`'s texture matrix.
constexpr int TextureMatrixSlot(int stage) { return Slot(Uniform::kTextureMatrix) + 4 * stage; }

// Where a stage's texture coordinates come from (D3DTSS_TEXCOORDINDEX's
// high word): a set of the vertex, or generated from the camera-space
// vertex.
enum class TexcoordSource : std::uint8_t {
  kVertex,            // D3DTSS_TCI_PASSTHRU: the set in the low word
  kCameraNormal,      // D3DTSS_TCI_CAMERASPACENORMAL
  kCameraPosition,    // D3DTSS_TCI_CAMERASPACEPOSITION
  kCameraReflection,  // D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR
  kSphereMap,         // D3DTSS_TCI_SPHEREMAP
};
inline constexpr std::uint8_t kLastTexcoordSource =
    static_cast<std::uint8_t>(TexcoordSource::kSphereMap);

// What one drawn texture stage's key keeps: whether a texture is bound,
// where its coordinates come from and how they are transformed, and the
// stage state listed in kStageFields. It starts as stage 0 starts; stages
// from the first disabled one on are all kDisabledStage, whatever is set
// there, since they are not drawn.
struct StageKey {
  bool texture = false;  // a texture is bound; otherwise the stage samples opaque white
  std::uint8_t color_op = D3DTOP_MODULATE;
  std::uint8_t color_arg1 = D3DTA_TEXTURE;
  std::uint8_t color_arg2 = D3DTA_CURRENT;
  std::uint8_t color_arg0 = D3DTA_CURRENT;  // read by MULTIPLYADD and LERP only
  std::uint8_t alpha_op = D3DTOP_SELECTARG1;
  std::uint8_t alpha_arg1 = D3DTA_TEXTURE;
  std::uint8_t alpha_arg2 = D3DTA_CURRENT;
  std::uint8_t alpha_arg0 = D3DTA_CURRENT;
  std::uint8_t result_arg = D3DTA_CURRENT;  // CURRENT or TEMP
  // Coordinates: the vertex set or the generated ones, then, with a
  // count, the texture matrix (D3DTTFF_COUNTn: n of its outputs used), and
  // with `projected` divided by the last of those.
  TexcoordSource source = TexcoordSource::kVertex;
  std::uint8_t texcoord_set = 0;     // for kVertex; 8 where the vertex lacks the set named
  std::uint8_t texcoord_dims = 0;    // the set's floats, kept only where transformed or projected
  std::uint8_t transform_count = 0;  // 0: not transformed
  bool projected = false;

  bool operator==(const StageKey&) const = default;
};

inline constexpr StageKey kDisabledStage = [] {
  StageKey stage;
  stage.color_op = D3DTOP_DISABLE;
  stage.alpha_op = D3DTOP_DISABLE;
  return stage;
}();

// Stage 0 as it starts, the others disabled.
inline constexpr std::array<StageKey, kDrawnStages> kDefaultStages = [] {
  std::array<StageKey, kDrawnStages> stages;
  stages.fill(kDisabledStage);
  stages[0] = StageKey{};
  return stages;
}();

enum class StageFieldKind : std::uint8_t { kOperation, kArgument };

struct StageField {
  std::uint8_t StageKey::*member;
  D3DTEXTURESTAGESTATETYPE state;
  StageFieldKind kind;
  const char* name;
};

// The stage state the key copies as it is (each fits a byte).
inline constexpr std::array kStageFields = {
    StageField{&StageKey::color_op, D3DTSS_COLOROP, StageFieldKind::kOperation, "color_op"},
    StageField{&StageKey::color_arg1, D3DTSS_COLORARG1, StageFieldKind::kArgument, "color_arg1"},
    StageField{&StageKey::color_arg2, D3DTSS_COLORARG2, StageFieldKind::kArgument, "color_arg2"},
    StageField{&StageKey::color_arg0, D3DTSS_COLORARG0, StageFieldKind::kArgument, "color_arg0"},
    StageField{&StageKey::alpha_op, D3DTSS_ALPHAOP, StageFieldKind::kOperation, "alpha_op"},
    StageField{&StageKey::alpha_arg1, D3DTSS_ALPHAARG1, StageFieldKind::kArgument, "alpha_arg1"},
    StageField{&StageKey::alpha_arg2, D3DTSS_ALPHAARG2, StageFieldKind::kArgument, "alpha_arg2"},
    StageField{&StageKey::alpha_arg0, D3DTSS_ALPHAARG0, StageFieldKind::kArgument, "alpha_arg0"},
    StageField{&StageKey::result_arg, D3DTSS_RESULTARG, StageFieldKind::kArgument, "result_arg"},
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
static_assert(kAttributes.size() <= 16, "the key keeps the attributes as bits of AttributeBits");
static_assert(kDrawnStages >= 1 && kDrawnStages <= kTextureStageCount);

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_FFP_PIPELINE_H_
