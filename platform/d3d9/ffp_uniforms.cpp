#include "d3d9/ffp_uniforms.h"

#include <cmath>

#include "d3d9/undeclared_states.h"

namespace pelto::d3d9 {
namespace {

using namespace uniform_slot;

void Put(FfpUniforms& u, int slot, float x, float y, float z, float w) {
  float* at = &u[static_cast<std::size_t>(slot) * 4];
  at[0] = x;
  at[1] = y;
  at[2] = z;
  at[3] = w;
}

void PutColor(FfpUniforms& u, int slot, const D3DCOLORVALUE& c) {
  Put(u, slot, c.r, c.g, c.b, c.a);
}

void PutD3dColor(FfpUniforms& u, int slot, DWORD argb) {
  Put(u, slot, static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
      static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
      static_cast<float>(argb >> 24) / 255.0f);
}

void PutMatrix(FfpUniforms& u, int slot, const D3DMATRIX& m) {
  for (int row = 0; row < 4; ++row)
    Put(u, slot + row, m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]);
}

// The inverse transpose of the upper 3x3 of m, as rows. A singular matrix
// gives its cofactor matrix instead: the normals' directions stay right as
// far as they can, and nothing divides by zero.
void PutNormalMatrix(FfpUniforms& u, int slot, const D3DMATRIX& m) {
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

FfpUniforms PackFfpUniforms(const DeviceState& state, const FfpKey& key) {
  FfpUniforms u{};
  const auto& r = state.render;
  const D3DMATRIX world_view = Multiply(state.world[0], state.view);
  PutMatrix(u, kWorldView, world_view);
  PutMatrix(u, kProjection, state.projection);
  PutNormalMatrix(u, kNormalMatrix, world_view);

  PutColor(u, kMaterialDiffuse, state.material.Diffuse);
  PutColor(u, kMaterialAmbient, state.material.Ambient);
  PutColor(u, kMaterialSpecular, state.material.Specular);
  PutColor(u, kMaterialEmissive, state.material.Emissive);
  PutD3dColor(u, kAmbientAndPower, r[D3DRS_AMBIENT]);
  u[kAmbientAndPower * 4 + 3] = state.material.Power;

  PutD3dColor(u, kFogColorAndDensity, r[D3DRS_FOGCOLOR]);
  u[kFogColorAndDensity * 4 + 3] = StateFloat(r[D3DRS_FOGDENSITY]);
  const float start = StateFloat(r[D3DRS_FOGSTART]);
  const float end = StateFloat(r[D3DRS_FOGEND]);
  // Equal start and end make a step at that distance.
  const float span = end - start;
  Put(u, kFogRange, start, end, span != 0.0f ? 1.0f / span : 1e30f, 0.0f);

  const D3DVIEWPORT9& vp = state.viewport;
  Put(u, kPixelOffset, vp.Width > 0 ? 1.0f / static_cast<float>(vp.Width) : 0.0f,
      vp.Height > 0 ? 1.0f / static_cast<float>(vp.Height) : 0.0f, 0.0f, 0.0f);
  Put(u, kAlphaRef, static_cast<float>(r[D3DRS_ALPHAREF] & 0xFF), 0.0f, 0.0f, 0.0f);
  PutD3dColor(u, kTextureFactor, r[D3DRS_TEXTUREFACTOR]);
  PutD3dColor(u, kStageConstant, state.stage[0][undeclared::kConstant]);

  int drawn = 0;
  for (const auto& [index, slot] : state.lights) {
    if (!slot.enabled || drawn == key.light_count) continue;
    const D3DLIGHT9& light = slot.light;
    const int base = kLights + kLightStride * drawn++;
    PutColor(u, base + 0, light.Diffuse);
    PutColor(u, base + 1, light.Specular);
    PutColor(u, base + 2, light.Ambient);
    const D3DVECTOR position = TransformPoint(light.Position, state.view);
    Put(u, base + 3, position.x, position.y, position.z, light.Range);
    const D3DVECTOR direction = Normalized(TransformDirection(light.Direction, state.view));
    Put(u, base + 4, direction.x, direction.y, direction.z, 0.0f);
    Put(u, base + 5, light.Attenuation0, light.Attenuation1, light.Attenuation2, light.Falloff);
    Put(u, base + 6, std::cos(light.Theta * 0.5f), std::cos(light.Phi * 0.5f), 0.0f, 0.0f);
  }
  return u;
}

}  // namespace pelto::d3d9
