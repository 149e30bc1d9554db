/*
 * Builds the state a new device starts with and translates between the caller's values and the
 * tables that hold them. Render, stage and sampler states are raw DWORDs indexed by their Direct3D
 * number, so float states are written through FloatBits and must be read back through StateFloat.
 * Sampler numbers have a gap after 15, which SamplerSlot closes before a table is indexed.
 * DefaultDeviceState relies on the tables being zeroed at construction and then writes the
 * defaults over them.
 */
#include "d3d9/device_state.h"

#include <cstring>

#include "d3d9/undeclared_states.h"

namespace pelto::d3d9 {
namespace {

using namespace undeclared;

// Sampler slots 16..20 stand for samplers 256..260.
constexpr DWORD kDisplacementSampler = 256;

}  // namespace

// Samplers 0..15 keep their number and 256..260 move down to 16..20, so 257 gives 17. Anything
// else, such as 16 or 261, gives -1, which must be checked for before indexing.
int SamplerSlot(DWORD sampler) {
  if (sampler < 16) return static_cast<int>(sampler);
  if (sampler >= kDisplacementSampler && sampler <= kDisplacementSampler + 4) {
    return static_cast<int>(16 + sampler - kDisplacementSampler);
  }
  return -1;
}

// Copies the bits instead of converting the number: 0x3F800000 becomes 1.0f, where a cast would
// give about 1.07 billion. memcpy also keeps within the aliasing rules that a pointer cast would
// break.
float StateFloat(DWORD bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The inverse of StateFloat: 1.0f becomes 0x3F800000.
DWORD FloatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

D3DMATRIX IdentityMatrix() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// Fields not named here stay zero, among them the specular and ambient colours, the range and the
// attenuation.
D3DLIGHT9 DefaultLight() {
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
  light.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
  return light;
}

// The size is used for the viewport alone and is not checked here. Material, lights and vertex
// format keep the empty values DeviceState gives them.
DeviceState DefaultDeviceState(UINT width, UINT height, bool has_depth_buffer) {
  DeviceState s;
  auto& r = s.render;
  r[D3DRS_ZENABLE] = has_depth_buffer ? D3DZB_TRUE : D3DZB_FALSE;
  r[D3DRS_FILLMODE] = D3DFILL_SOLID;
  r[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  r[D3DRS_ZWRITEENABLE] = TRUE;
  r[D3DRS_ALPHATESTENABLE] = FALSE;
  r[D3DRS_LASTPIXEL] = TRUE;
  r[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  r[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  r[D3DRS_CULLMODE] = D3DCULL_CCW;
  r[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  r[D3DRS_ALPHAREF] = 0;
  r[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  r[D3DRS_DITHERENABLE] = FALSE;
  r[D3DRS_ALPHABLENDENABLE] = FALSE;
  r[D3DRS_FOGENABLE] = FALSE;
  r[D3DRS_SPECULARENABLE] = FALSE;
  r[D3DRS_FOGCOLOR] = 0;
  r[D3DRS_FOGTABLEMODE] = D3DFOG_NONE;
  // A plain 1 stored in a float state would read back as a tiny number close to zero, hence
  // FloatBits here and in the float states below.
  r[D3DRS_FOGSTART] = FloatBits(0.0f);
  r[D3DRS_FOGEND] = FloatBits(1.0f);
  r[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  r[D3DRS_RANGEFOGENABLE] = FALSE;
  r[D3DRS_STENCILENABLE] = FALSE;
  r[D3DRS_STENCILFAIL] = kStencilOpKeep;
  r[D3DRS_STENCILZFAIL] = kStencilOpKeep;
  r[D3DRS_STENCILPASS] = kStencilOpKeep;
  r[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  r[D3DRS_STENCILREF] = 0;
  r[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
  r[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
  r[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  // The sixteen wrap states do not have consecutive numbers in Direct3D, so each index goes
  // through WrapState.
  for (DWORD i = 0; i < 16; ++i) r[WrapState(i)] = 0;
  r[D3DRS_CLIPPING] = TRUE;
  r[D3DRS_LIGHTING] = TRUE;
  r[D3DRS_AMBIENT] = 0;
  r[D3DRS_FOGVERTEXMODE] = D3DFOG_NONE;
  r[D3DRS_COLORVERTEX] = TRUE;
  r[D3DRS_LOCALVIEWER] = TRUE;
  r[D3DRS_NORMALIZENORMALS] = FALSE;
  r[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  r[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  r[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  r[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  r[D3DRS_VERTEXBLEND] = 0;
  r[D3DRS_CLIPPLANEENABLE] = 0;
  r[D3DRS_POINTSIZE] = FloatBits(1.0f);
  r[kPointSizeMin] = FloatBits(1.0f);
  r[kPointSpriteEnable] = FALSE;
  r[kPointScaleEnable] = FALSE;
  r[kPointScaleA] = FloatBits(1.0f);
  r[kPointScaleB] = FloatBits(0.0f);
  r[kPointScaleC] = FloatBits(0.0f);
  r[kMultisampleAntialias] = TRUE;
  r[kMultisampleMask] = 0xFFFFFFFFu;
  r[kPointSizeMax] = FloatBits(64.0f);
  r[D3DRS_COLORWRITEENABLE] = 0x0F;
  r[kTweenFactor] = FloatBits(0.0f);
  r[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  r[kPositionDegree] = 3;
  r[kNormalDegree] = 1;
  r[D3DRS_SCISSORTESTENABLE] = FALSE;
  r[kMinTessellationLevel] = FloatBits(1.0f);
  r[kMaxTessellationLevel] = FloatBits(1.0f);
  r[kAdaptiveTessZ] = FloatBits(1.0f);
  // Relies on the fail, depth-fail and pass states having consecutive numbers.
  for (DWORD i = 0; i < 3; ++i) r[kCcwStencilFail + i] = kStencilOpKeep;
  r[kCcwStencilFunc] = D3DCMP_ALWAYS;
  for (DWORD i = 0; i < 3; ++i) r[kColorWriteEnable1 + i] = 0x0F;
  r[kBlendFactor] = 0xFFFFFFFFu;
  r[kSrgbWriteEnable] = FALSE;
  r[kDepthBias] = FloatBits(0.0f);
  r[kSlopeScaleDepthBias] = FloatBits(0.0f);
  r[D3DRS_SEPARATEALPHABLENDENABLE] = FALSE;
  r[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
  r[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
  r[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;

  for (DWORD i = 0; i < kTextureStageCount; ++i) {
    auto& t = s.stage[i];
    // Only stage 0 starts active: it multiplies the texture's colour by the current colour and
    // takes alpha from the texture alone.
    t[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage starts on the coordinate set of its own number, so stage 2 reads set 2.
    t[D3DTSS_TEXCOORDINDEX] = i;
    t[D3DTSS_TEXTURETRANSFORMFLAGS] = 0;
    t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    t[D3DTSS_CONSTANT] = 0xFFFFFFFFu;
  }

  for (auto& sampler : s.sampler) {
    sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_BORDERCOLOR] = 0;
    sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    // This state is a float too, but 0.0f is all zero bits, so a plain 0 is the same.
    sampler[D3DSAMP_MIPMAPLODBIAS] = 0;
    sampler[D3DSAMP_MAXMIPLEVEL] = 0;
    sampler[D3DSAMP_MAXANISOTROPY] = 1;
    sampler[D3DSAMP_SRGBTEXTURE] = 0;
    sampler[D3DSAMP_ELEMENTINDEX] = 0;
    sampler[D3DSAMP_DMAPOFFSET] = 0;
  }

  s.view = IdentityMatrix();
  s.projection = IdentityMatrix();
  // The world matrices are a vector, empty until this line; without it, indexing any of them would
  // be out of bounds.
  s.world.assign(kWorldMatrixCount, IdentityMatrix());
  s.texture_transform.fill(IdentityMatrix());
  s.viewport = D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
  return s;
}

}  // namespace pelto::d3d9
