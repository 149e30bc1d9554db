// A lit, fogged, textured box in perspective, the way the viewer draws:
// each visible face's centre shows its texel scaled by that face's light and
// by the fog halfway along its diagonal. With PELTO_DEVICE_SCENE_PNG set to
// a path, the frame is also written there as a PNG to look at.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "d3d9/device_factory.h"
#include "run/png_file.h"
#include "tests/support/device_fixture.h"
#include "tests/support/float_bits.h"

namespace pelto::test {
namespace {

constexpr int kSize = 96;
constexpr float kFogStart = 4.0f;
constexpr float kFogEnd = 9.0f;
const D3DXVECTOR3 kEye(-3.0f, 2.5f, -4.0f);
const D3DXVECTOR3 kToLight(0.5773503f, 0.5773503f, -0.5773503f);  // minus the light's direction
const DWORD kTexels[2] = {0xFFDCB478u, 0xFFA07850u};              // (220,180,120), (160,120,80)

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DXVECTOR3 Add(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float s = 1.0f) {
  return {a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
}
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Fog(const D3DXVECTOR3& p) {
  const D3DXVECTOR3 d = Add(p, kEye, -1.0f);
  const float range = std::sqrt(Dot(d, d));
  return std::fmin(1.0f, std::fmax(0.0f, (kFogEnd - range) / (kFogEnd - kFogStart)));
}

// Row vector (p, 1) times m.
std::array<float, 4> Transform(const D3DXVECTOR3& p, const D3DMATRIX& m) {
  std::array<float, 4> out{};
  for (int c = 0; c < 4; ++c)
    out[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
  return out;
}

struct Face {
  D3DXVECTOR3 normal;
  D3DXVECTOR3 up;
};

// The two triangles of the face of the cube [-1, 1]^3 with this normal,
// clockwise seen from outside.
std::vector<Vertex> FaceQuad(const Face& f, D3DXVECTOR3* tr, D3DXVECTOR3* bl) {
  const D3DXVECTOR3 forward(-f.normal.x, -f.normal.y, -f.normal.z);
  const D3DXVECTOR3 right = Cross(f.up, forward);
  const D3DXVECTOR3 c = f.normal;
  const D3DXVECTOR3 p_tl = Add(Add(c, right, -1), f.up), p_tr = Add(Add(c, right), f.up);
  const D3DXVECTOR3 p_bl = Add(Add(c, right, -1), f.up, -1), p_br = Add(Add(c, right), f.up, -1);
  *tr = p_tr;
  *bl = p_bl;
  auto v = [&](const D3DXVECTOR3& p, float u, float t) {
    return Vertex{p.x, p.y, p.z, f.normal.x, f.normal.y, f.normal.z, u, t};
  };
  return {v(p_tl, 0, 0), v(p_tr, 1, 0), v(p_bl, 0, 1), v(p_bl, 0, 1), v(p_tr, 1, 0), v(p_br, 1, 1)};
}

TEST(SceneSnapshotTest, LitFoggedTexturedBoxInPerspective) {
  IDirect3DDevice9* device = nullptr;
  CreateHeadlessDevice(kSize, kSize, &device);
  if (HasFatalFailure()) return;

  D3DXMATRIX view, projection;
  const D3DXVECTOR3 at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &kEye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 1.0f, 1.0f, 100.0f);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  D3DMATERIAL9 material{};
  material.Diffuse = material.Ambient = {1, 1, 1, 1};
  device->SetMaterial(&material);
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {0.6f, 0.6f, 0.6f, 0};
  light.Direction = {-kToLight.x, -kToLight.y, -kToLight.z};
  device->SetLight(0, &light);
  device->LightEnable(0, TRUE);
  device->SetRenderState(D3DRS_AMBIENT, 0x00606060);
  device->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  device->SetRenderState(D3DRS_FOGSTART, FloatBits(kFogStart));
  device->SetRenderState(D3DRS_FOGEND, FloatBits(kFogEnd));
  device->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);

  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      static_cast<DWORD*>(locked.pBits)[y * 8 + x] = kTexels[(x + y) % 2];
    }
  }
  texture->UnlockRect(0);
  device->SetTexture(0, texture);

  const Face faces[6] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
                         {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, 1}}};
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  device->SetFVF(kVertexFvf);
  // Fog is interpolated from the vertices: at a face's centre, the middle
  // of its diagonal, it is the mean of the diagonal's two ends.
  std::array<float, 6> centre_fog{};
  for (int i = 0; i < 6; ++i) {
    D3DXVECTOR3 tr, bl;
    const std::vector<Vertex> quad = FaceQuad(faces[i], &tr, &bl);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad.data(), sizeof(Vertex)), D3D_OK);
    centre_fog[static_cast<std::size_t>(i)] = (Fog(tr) + Fog(bl)) / 2;
  }
  ASSERT_EQ(device->EndScene(), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  ASSERT_TRUE(platform::ReadBackBufferRgb(device, &rgb, &width, &height));
  auto pixel = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  if (const char* path = std::getenv("PELTO_DEVICE_SCENE_PNG")) {
    std::string why;
    EXPECT_TRUE(platform::WritePngFile(path, rgb, width, height, &why)) << why;
  }

  EXPECT_EQ(pixel(0, 0), (Rgb{0, 0, 0}));  // background
  EXPECT_EQ(pixel(kSize - 1, kSize - 1), (Rgb{0, 0, 0}));
  // The faces the eye sees: -z (front), -x (left, turned from the light), +y (top).
  int checked = 0;
  for (int i : {0, 2, 4}) {
    SCOPED_TRACE(i);
    const Face& f = faces[i];
    const D3DXVECTOR3 centre = f.normal;
    const float light_amount = 0.6f * std::fmax(0.0f, Dot(f.normal, kToLight)) + 0x60 / 255.0f;
    const float fog = centre_fog[static_cast<std::size_t>(i)];
    const std::array<float, 4> eye = Transform(centre, view);
    const std::array<float, 4> clip = Transform({eye[0], eye[1], eye[2]}, projection);
    // Direct3D's viewport: pixel centres on integer coordinates, y down.
    const int x = static_cast<int>(std::lround((clip[0] / clip[3] + 1) * kSize / 2));
    const int y = static_cast<int>(std::lround((1 - clip[1] / clip[3]) * kSize / 2));
    const Rgb got = pixel(x, y);
    // Either texel, times light and fog (the fog colour is black).
    bool matched = false;
    for (DWORD texel : kTexels) {
      const double s = light_amount * fog;
      matched |=
          Near(got, ((texel >> 16) & 0xFF) * s, ((texel >> 8) & 0xFF) * s, (texel & 0xFF) * s, 4.0);
    }
    EXPECT_TRUE(matched) << "face " << i << " at (" << x << ", " << y << ") shows (" << got.r
                         << ", " << got.g << ", " << got.b << "), light " << light_amount << " fog "
                         << fog;
    ++checked;
  }
  EXPECT_EQ(checked, 3);
  device->SetTexture(0, nullptr);
  texture->Release();
  EXPECT_EQ(device->Release(), 0u);
}

}  // namespace
}  // namespace pelto::test
