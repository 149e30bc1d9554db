#include "d3d9/ffp_key.h"

#include <cstdio>

namespace pelto::d3d9 {
namespace {

// A material colour taken from a vertex colour needs COLORVERTEX and that
// colour in the vertex; otherwise the material's own colour serves.
MaterialSource Source(const DeviceState& state, D3DRENDERSTATETYPE which, const FvfLayout& layout) {
  if (!state.render[D3DRS_COLORVERTEX]) return MaterialSource::kMaterial;
  switch (state.render[which]) {
    case D3DMCS_COLOR1:
      return layout.diffuse >= 0 ? MaterialSource::kVertexDiffuse : MaterialSource::kMaterial;
    case D3DMCS_COLOR2:
      return layout.specular >= 0 ? MaterialSource::kVertexSpecular : MaterialSource::kMaterial;
    default:
      return MaterialSource::kMaterial;
  }
}

// D3DFOG_NONE and out-of-range values both count as no mode, which lets the caller move on to its
// next fog source.
bool ValidFogMode(DWORD mode) {
  return mode == D3DFOG_EXP || mode == D3DFOG_EXP2 || mode == D3DFOG_LINEAR;
}

// Whether the alpha that leaves the stages is stage 0's sampled alpha,
// unmodified.
bool AlphaIsTextureAlpha(const FfpKey& key) {
  const StageKey& stage = key.stages[0];
  if (stage.color_op == D3DTOP_DISABLE) return false;  // then the diffuse alpha passes
  if (kDrawnStages > 1 && key.stages[1].color_op != D3DTOP_DISABLE) return false;
  if (stage.result_arg != D3DTA_CURRENT) return false;
  if (stage.alpha_op == D3DTOP_SELECTARG1) return stage.alpha_arg1 == D3DTA_TEXTURE;
  if (stage.alpha_op == D3DTOP_SELECTARG2) return stage.alpha_arg2 == D3DTA_TEXTURE;
  return false;
}

// The value stands left of the operator, as in the fragment shader's comparison, and both sides
// are on the 0..255 scale.
bool Passes(DWORD func, int value, int reference) {
  switch (func) {
    case D3DCMP_NEVER:
      return false;
    case D3DCMP_LESS:
      return value < reference;
    case D3DCMP_EQUAL:
      return value == reference;
    case D3DCMP_LESSEQUAL:
      return value <= reference;
    case D3DCMP_GREATER:
      return value > reference;
    case D3DCMP_NOTEQUAL:
      return value != reference;
    case D3DCMP_GREATEREQUAL:
      return value >= reference;
    default:
      return true;
  }
}

// Stage `i` of `state` as the key keeps it; `layout` says which coordinate
// sets the vertex has.
StageKey MakeStageKey(const DeviceState& state, std::size_t i, const FvfLayout& layout,
                      StageTexture texture) {
  const auto& t = state.stage[i];
  StageKey stage;
  for (const StageField& field : kStageFields) {
    stage.*field.member = static_cast<std::uint8_t>(t[field.state]);
  }
  // Arguments an operation does not read change nothing.
  if (!ReadsArg0(stage.color_op)) stage.color_arg0 = D3DTA_CURRENT;
  if (!ReadsArg0(stage.alpha_op)) stage.alpha_arg0 = D3DTA_CURRENT;
  // The result goes to CURRENT or TEMP, the two registers it may name.
  stage.result_arg = static_cast<std::uint8_t>(
      (t[D3DTSS_RESULTARG] & D3DTA_SELECTMASK) == D3DTA_TEMP ? D3DTA_TEMP : D3DTA_CURRENT);
  stage.texture = texture != StageTexture::kNone;

  const DWORD index = t[D3DTSS_TEXCOORDINDEX];
  const DWORD generated = index >> 16;
  if (generated != 0 && generated <= kLastTexcoordSource) {
    stage.source = static_cast<TexcoordSource>(generated);
  } else {
    stage.source = TexcoordSource::kVertex;
    // A set the vertex lacks reads (0, 0, 0, 1); the key says so by a set
    // number past those the vertex has (see TexcoordInput).
    const DWORD set = index & 0xFFFFu;
    stage.texcoord_set = static_cast<std::uint8_t>(set < layout.texcoord_sets ? set : 8);
    if (set < layout.texcoord_sets) {
      stage.texcoord_dims = static_cast<std::uint8_t>(layout.texcoord_dims[set]);
    }
  }
  const DWORD flags = t[D3DTSS_TEXTURETRANSFORMFLAGS];
  const DWORD count = flags & 0xFFu;
  if (count >= D3DTTFF_COUNT1 && count <= D3DTTFF_COUNT4) {
    stage.transform_count = static_cast<std::uint8_t>(count);
    // Dividing by the last of one coordinate would leave nothing to divide.
    stage.projected = (flags & D3DTTFF_PROJECTED) != 0 && count >= D3DTTFF_COUNT2;
  }
  // Without a transform the dimensions change nothing.
  if (stage.transform_count == 0) stage.texcoord_dims = 0;
  return stage;
}

}  // namespace

FfpKey MakeFfpKey(const DeviceState& state, const FvfLayout& layout,
                  const StageTextures& textures) {
  const auto& r = state.render;
  FfpKey key;
  key.inputs = AttributesOf(layout);
  for (UINT set = 0; set < 8; ++set) key.Set(TexcoordAttribute(set), false);

  // The stages up to the first disabled one; the first is drawn disabled
  // (it passes the diffuse colour).
  key.stages[0] = MakeStageKey(state, 0, layout, textures[0]);
  for (std::size_t i = 1; i < kDrawnStages; ++i) {
    if (key.stages[i - 1].color_op == D3DTOP_DISABLE) break;
    if (state.stage[i][D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
    key.stages[i] = MakeStageKey(state, i, layout, textures[i]);
  }
  for (const StageKey& stage : key.stages) {
    if (stage.color_op == D3DTOP_DISABLE) break;
    if (stage.source == TexcoordSource::kVertex && stage.texcoord_set < layout.texcoord_sets) {
      key.Set(TexcoordAttribute(stage.texcoord_set), true);
    }
  }
  if (key.stages[0].color_op == D3DTOP_DISABLE) key.stages[0] = kDisabledStage;

  key.pretransformed = layout.pretransformed;
  // Transformed vertices are lit already: their colours are drawn as given.
  key.lighting = r[D3DRS_LIGHTING] != FALSE && !key.pretransformed;
  key.specular = r[D3DRS_SPECULARENABLE] != FALSE;
  if (key.lighting) {
    for (const auto& [index, slot] : state.lights) {
      if (!slot.enabled || key.light_count == kMaxActiveLights) continue;
      key.light_types[key.light_count++] = static_cast<std::uint8_t>(slot.light.Type);
    }
    key.local_viewer = r[D3DRS_LOCALVIEWER] != FALSE;
    key.normalize_normals = r[D3DRS_NORMALIZENORMALS] != FALSE;
    key.diffuse_source = Source(state, D3DRS_DIFFUSEMATERIALSOURCE, layout);
    key.ambient_source = Source(state, D3DRS_AMBIENTMATERIALSOURCE, layout);
    key.specular_source = Source(state, D3DRS_SPECULARMATERIALSOURCE, layout);
    key.emissive_source = Source(state, D3DRS_EMISSIVEMATERIALSOURCE, layout);
    if (!key.specular) {  // bits that change nothing without specular
      key.local_viewer = true;
      key.specular_source = MaterialSource::kMaterial;
    }
  }
  // Generated coordinates read the viewer and the normals' normalisation,
  // lit or not.
  for (std::size_t i = 0; i < kDrawnStages && key.stages[i].color_op != D3DTOP_DISABLE; ++i) {
    const TexcoordSource source = key.stages[i].source;
    if (source == TexcoordSource::kCameraReflection || source == TexcoordSource::kSphereMap) {
      key.local_viewer = r[D3DRS_LOCALVIEWER] != FALSE;
    }
    if (source == TexcoordSource::kCameraNormal) {
      key.normalize_normals = r[D3DRS_NORMALIZENORMALS] != FALSE;
    }
  }

  if (r[D3DRS_FOGENABLE]) {
    if (ValidFogMode(r[D3DRS_FOGTABLEMODE])) {
      key.fog = FogKind::kPixel;
      key.fog_mode = static_cast<std::uint8_t>(r[D3DRS_FOGTABLEMODE]);
      const D3DMATRIX& p = state.projection;
      key.fog_from_z = p._14 == 0.0f && p._24 == 0.0f && p._34 == 0.0f && p._44 == 1.0f;
    } else if (ValidFogMode(r[D3DRS_FOGVERTEXMODE]) && !key.pretransformed) {
      // (Vertex fog is not computed for transformed vertices: their specular
      // alpha, below, is the fog amount.)
      key.fog = FogKind::kVertex;
      key.fog_mode = static_cast<std::uint8_t>(r[D3DRS_FOGVERTEXMODE]);
      key.range_fog = r[D3DRS_RANGEFOGENABLE] != FALSE;
    } else if (key.Has(Attribute::kSpecular)) {
      key.fog = FogKind::kSupplied;
    }
  }

  key.flat_shading = r[D3DRS_SHADEMODE] == D3DSHADE_FLAT;

  if (r[D3DRS_ALPHATESTENABLE]) {
    const DWORD func = r[D3DRS_ALPHAFUNC];
    key.alpha_func = func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS
                         ? static_cast<std::uint8_t>(func)
                         : static_cast<std::uint8_t>(D3DCMP_ALWAYS);
    if (textures[0] != StageTexture::kWithAlpha && AlphaIsTextureAlpha(key)) {
      const bool passes = Passes(key.alpha_func, 255, static_cast<int>(r[D3DRS_ALPHAREF] & 0xFF));
      key.alpha_func = static_cast<std::uint8_t>(passes ? D3DCMP_ALWAYS : D3DCMP_NEVER);
    }
  }
  return key;
}

std::string KeyString(const FfpKey& key) {
  std::string inputs;  // the attributes after the position, 1 where present
  for (std::size_t i = 1; i < kAttributes.size(); ++i) {
    inputs += key.Has(kAttributes[i].id) ? '1' : '0';
  }
  std::string lights;
  for (int i = 0; i < key.light_count; ++i) lights += static_cast<char>('0' + key.light_types[i]);
  char text[256];
  std::snprintf(
      text, sizeof text,
      "in=%s rhw=%d lit=%d[%s] specular=%d lv=%d norm=%d src=%d%d%d%d fog=%d/%d/%d/%d flat=%d",
      inputs.c_str(), key.pretransformed, key.lighting, lights.c_str(), key.specular,
      key.local_viewer, key.normalize_normals, static_cast<int>(key.diffuse_source),
      static_cast<int>(key.ambient_source), static_cast<int>(key.specular_source),
      static_cast<int>(key.emissive_source), static_cast<int>(key.fog), key.fog_mode, key.range_fog,
      key.fog_from_z, key.flat_shading);
  std::string out = text;
  for (const StageKey& stage : key.stages) {
    if (stage.color_op == D3DTOP_DISABLE && &stage != &key.stages[0]) break;
    std::snprintf(text, sizeof text, " tex=%d op=%d(%d,%d,%d)/%d(%d,%d,%d)>%d tc=%d.%d.%d/%d%s",
                  stage.texture, stage.color_op, stage.color_arg1, stage.color_arg2,
                  stage.color_arg0, stage.alpha_op, stage.alpha_arg1, stage.alpha_arg2,
                  stage.alpha_arg0, stage.result_arg, static_cast<int>(stage.source),
                  stage.texcoord_set, stage.texcoord_dims, stage.transform_count,
                  stage.projected ? "p" : "");
    out += text;
  }
  std::snprintf(text, sizeof text, " atest=%d", key.alpha_func);
  return out + text;
}

}  // namespace pelto::d3d9
