#include "d3d9/ffp_uniforms.h"

#include <cmath>

#include "d3d9/undeclared_states.h"

namespace pelto::d3d9 {
namespace {

void Put(FfpUniforms& u, int slot, float x, float y, float z, float w) {
  float* at = &u[static_cast<std::size_t>(slot) * 4];
  at[0] = x;
  at[1] = y;
  at[2] = z;
  at[3] = w;
}

void Put(FfpUniforms& u, Uniform which, float x, float y, float z, float w) {
  Put(u, Slot(which), x, y, z, w);
}

void PutColor(FfpUniforms& u, int slot, const D3DCOLORVALUE& c) {
  Put(u, slot, c.r, c.g, c.b, c.a);
}

void PutColor(FfpUniforms& u, Uniform which, const D3DCOLORVALUE& c) {
  PutColor(u, Slot(which), c);
}

void PutD3dColor(FfpUniforms& u, int slot, DWORD argb) {
  Put(u, slot, static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
      static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
      static_cast<float>(argb >> 24) / 255.0f);
}

void PutMatrix(FfpUniforms& u, Uniform which, const D3DMATRIX& m) {
  for (int row = 0; row < 4; ++row)
    Put(u, Slot(which) + row, m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]);
}

// The inverse transpose of the upper 3x3 of m, as rows. A singular matrix
// gives its cofactor matrix instead: the normals' directions stay right as
// far as they can, and nothing divides by zero.
void PutNormalMatrix(FfpUniforms& u, Uniform which, const D3DMATRIX& m) {
  const int slot = Slot(which);
  const double a = m._11, b = m._12, c = m._13;
  const double d = m._21, e = m._22, f = m._23;
  const double g = m._31, h = m._32, i = m._33;
  double cof[3][3] = {{e * i - f * h, f * g - d * i, d * h - e * g},
                      {c * h - b * i, a * i - c * g, b * g - a * h},
                      {b * f - c * e, c * d - a * f, a * e - b * d}};
  const double det = a * cof[0][0] + b * cof[0][1] + c * cof[0][2];
  const double scale = std::isfinite(det) && std::fabs(det) > 1e-30 ? 1.0 / det : 1.0;
  for (int row = 0; row < 3; ++row) {
    Put(u, slot + row, static_cast<float>(cof[row][0] * scale),
        static_cast<float>(cof[row][1] * scale), static_cast<float>(cof[row][2] * scale), 0.0f);
  }
}

D3DVECTOR TransformPoint(const D3DVECTOR& p, const D3DMATRIX& m) {
  return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
          p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
          p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

D3DVECTOR TransformDirection(const D3DVECTOR& v, const D3DMATRIX& m) {
  return {v.x * m._11 + v.y * m._21 + v.z * m._31, v.x * m._12 + v.y * m._22 + v.z * m._32,
          v.x * m._13 + v.y * m._23 + v.z * m._33};
}

D3DVECTOR Normalized(const D3DVECTOR& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > 0.0f) || !std::isfinite(length)) return {0.0f, 0.0f, 0.0f};
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX out{};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[row][k] * b.m[k][col];
      out.m[row][col] = sum;
    }
  }
  return out;
}

static_assert(Rows(Uniform::kWorldView) == 4 && Rows(Uniform::kProjection) == 4 &&
              Rows(Uniform::kNormalMatrix) == 3);

FfpUniforms PackFfpUniforms(const DeviceState& state, const FfpKey& key) {
  FfpUniforms u{};
  const auto& r = state.render;
  const D3DMATRIX world_view = Multiply(state.world[0], state.view);
  PutMatrix(u, Uniform::kWorldView, world_view);
  PutMatrix(u, Uniform::kProjection, state.projection);
  PutNormalMatrix(u, Uniform::kNormalMatrix, world_view);

  PutColor(u, Uniform::kMaterialDiffuse, state.material.Diffuse);
  PutColor(u, Uniform::kMaterialAmbient, state.material.Ambient);
  PutColor(u, Uniform::kMaterialSpecular, state.material.Specular);
  PutColor(u, Uniform::kMaterialEmissive, state.material.Emissive);
  PutD3dColor(u, Slot(Uniform::kAmbientAndPower), r[D3DRS_AMBIENT]);
  u[Slot(Uniform::kAmbientAndPower) * 4 + 3] = state.material.Power;

  PutD3dColor(u, Slot(Uniform::kFogColorAndDensity), r[D3DRS_FOGCOLOR]);
  u[Slot(Uniform::kFogColorAndDensity) * 4 + 3] = StateFloat(r[D3DRS_FOGDENSITY]);
  const float start = StateFloat(r[D3DRS_FOGSTART]);
  const float end = StateFloat(r[D3DRS_FOGEND]);
  // Equal start and end make a step at that distance.
  const float span = end - start;
  Put(u, Uniform::kFogRange, start, end, span != 0.0f ? 1.0f / span : 1e30f, 0.0f);

  const D3DVIEWPORT9& vp = state.viewport;
  Put(u, Uniform::kPixelOffset, vp.Width > 0 ? 1.0f / static_cast<float>(vp.Width) : 0.0f,
      vp.Height > 0 ? 1.0f / static_cast<float>(vp.Height) : 0.0f, static_cast<float>(vp.X),
      static_cast<float>(vp.Y));
  Put(u, Uniform::kAlphaRef, static_cast<float>(r[D3DRS_ALPHAREF] & 0xFF), 0.0f, 0.0f, 0.0f);
  PutD3dColor(u, Slot(Uniform::kTextureFactor), r[D3DRS_TEXTUREFACTOR]);
  for (std::size_t i = 0; i < kDrawnStages; ++i) {
    const StageKey& stage = key.stages[i];
    if (stage.color_op == D3DTOP_DISABLE) break;
    PutD3dColor(u, Slot(Uniform::kStageConstant) + static_cast<int>(i),
                state.stage[i][D3DTSS_CONSTANT]);
    if (stage.transform_count != 0) {
      const D3DMATRIX& m = state.texture_transform[i];
      const int first = TextureMatrixSlot(static_cast<int>(i));
      for (int row = 0; row < 4; ++row) {
        Put(u, first + row, m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]);
      }
    }
  }

  int drawn = 0;
  for (const auto& [index, slot] : state.lights) {
    if (!slot.enabled || drawn == key.light_count) continue;
    const D3DLIGHT9& light = slot.light;
    const int place = drawn++;
    auto row = [place](LightRow which) { return LightRowSlot(place, which); };
    PutColor(u, row(LightRow::kDiffuse), light.Diffuse);
    PutColor(u, row(LightRow::kSpecular), light.Specular);
    PutColor(u, row(LightRow::kAmbient), light.Ambient);
    const D3DVECTOR position = TransformPoint(light.Position, state.view);
    Put(u, row(LightRow::kPosition), position.x, position.y, position.z, light.Range);
    const D3DVECTOR direction = Normalized(TransformDirection(light.Direction, state.view));
    Put(u, row(LightRow::kDirection), direction.x, direction.y, direction.z, 0.0f);
    Put(u, row(LightRow::kAttenuation), light.Attenuation0, light.Attenuation1, light.Attenuation2,
        light.Falloff);
    Put(u, row(LightRow::kSpotCosines), std::cos(light.Theta * 0.5f), std::cos(light.Phi * 0.5f),
        0.0f, 0.0f);
  }
  return u;
}

}  // namespace pelto::d3d9
