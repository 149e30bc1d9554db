// Texture coordinates on their way to a stage: the stage's texture matrix
// (D3DTS_TEXTUREn under D3DTSS_TEXTURETRANSFORMFLAGS), projection, and
// coordinates generated from the camera-space vertex. Each expected texel is
// worked out by hand: a quad 16 pixels wide in pixel space (camera x is the
// pixel's x), pixel x sampled at u = (x + 0.5) / 16 unless said otherwise.
#include <d3d9.h>

#include <cmath>
#include <vector>

#include "tests/support/device_fixture.h"

namespace pelto::test {
namespace {

constexpr DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr Rgb kRedRgb{255, 0, 0}, kGreenRgb{0, 255, 0}, kBlueRgb{0, 0, 255},
    kWhiteRgb{255, 255, 255};

class TextureCoordinateTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    UsePixelSpace();
    UseUnlit();
    // Four texels across: red, green, blue, white; clamped.
    const DWORD texels[] = {kRed, kGreen, kBlue, kWhite};
    strip_ = MakeTexture(4, 1, D3DFMT_A8R8G8B8, [&](UINT x, UINT) { return texels[x]; });
    device_->SetTexture(0, strip_);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  }

  void TearDown() override {
    if (device_ != nullptr) {
      device_->SetTexture(0, nullptr);
      device_->SetTexture(1, nullptr);
    }
    if (strip_ != nullptr) strip_->Release();
    DeviceTest::TearDown();
  }

  static D3DMATRIX Matrix(float m11, float m31, float m41 = 0.0f) {
    D3DMATRIX m{};
    m._11 = m11;
    m._22 = m._33 = m._44 = 1.0f;
    m._31 = m31;
    m._41 = m41;
    return m;
  }

  IDirect3DTexture9* strip_ = nullptr;
};

// 2D coordinates go through the matrix as (u, v, 1, 0): u' = 0.5 u + 0.5
// from _11 and _31. Pixel 2 (u 0.156) then samples 0.578 (texel 2) and
// pixel 13 (u 0.84) samples 0.92 (texel 3). Without a count the matrix is
// not used; stage 1 uses D3DTS_TEXTURE1, not stage 0's.
TEST_F(TextureCoordinateTest, TheStageMatrixShiftsAndScalesCoordinatesWhenCounted) {
  const D3DMATRIX shift = Matrix(0.5f, 0.5f);
  const D3DMATRIX elsewhere = Matrix(0.0f, 0.0f, 0.1f);  // everything to texel 0
  device_->SetTransform(D3DTS_TEXTURE0, &shift);
  ClearTo(0xFF000000u);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
  EXPECT_EQ(At(2, 8), kRedRgb) << "not counted, not transformed";
  EXPECT_EQ(At(13, 8), kWhiteRgb);

  device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
  EXPECT_EQ(At(2, 8), kBlueRgb);
  EXPECT_EQ(At(13, 8), kWhiteRgb);
  EXPECT_EQ(At(6, 8), kBlueRgb);  // u 0.406 -> 0.703

  // The same strip at stage 1 (stage 0 passing white), under stage 1's matrix.
  device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  device_->SetTransform(D3DTS_TEXTURE0, &elsewhere);
  device_->SetTransform(D3DTS_TEXTURE1, &shift);
  device_->SetTexture(0, nullptr);
  device_->SetTexture(1, strip_);
  device_->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  device_->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
  EXPECT_EQ(At(2, 8), kBlueRgb);
  EXPECT_EQ(At(13, 8), kWhiteRgb);
}

// Three floats (u, v, q) with q = 2 under the identity: COUNT3 | PROJECTED
// samples u / 2, so pixel 13 (u 0.84) reads 0.42, texel 1. COUNT3 alone
// reads u, texel 3.
TEST_F(TextureCoordinateTest, ProjectedCoordinatesAreDividedByTheLastCounted) {
  struct Vertex3 {
    float x, y, z;
    float u, v, q;
  };
  const Vertex3 tl{0, 0, 10, 0, 0.5f, 2}, tr{16, 0, 10, 1, 0.5f, 2}, bl{0, 16, 10, 0, 0.5f, 2},
      br{16, 16, 10, 1, 0.5f, 2};
  const Vertex3 quad[] = {tl, tr, bl, bl, tr, br};
  const D3DMATRIX identity = Matrix(1.0f, 0.0f);
  device_->SetTransform(D3DTS_TEXTURE0, &identity);
  struct Case {
    DWORD flags;
    Rgb pixel2, pixel13;
  };
  const Case cases[] = {
      {D3DTTFF_COUNT3 | D3DTTFF_PROJECTED, kRedRgb, kGreenRgb},
      {D3DTTFF_COUNT3, kRedRgb, kWhiteRgb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, c.flags);
    ClearTo(0xFF000000u);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0));
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex3)), D3D_OK);
    device_->EndScene();
    EXPECT_EQ(At(2, 8), c.pixel2);
    EXPECT_EQ(At(13, 8), c.pixel13);
  }
}

// Sets of 1, 3 and 4 floats side by side (D3DFVF_TEXCOORDSIZEn): each stage
// reads its set at its own offset. Set 0 (one float, 0.1) reads texel 0 at
// v 0; set 1 (0.9, 0.5, 7) texel 3; set 2 (0.4, 0.5, 7, 7) texel 1.
TEST_F(TextureCoordinateTest, EachSetIsReadWithItsOwnSizeAtItsOwnOffset) {
  struct MixedVertex {
    float x, y, z;
    float s0;
    float s1[3];
    float s2[4];
  };
  const DWORD fvf = D3DFVF_XYZ | D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE1(0) | D3DFVF_TEXCOORDSIZE3(1) |
                    D3DFVF_TEXCOORDSIZE4(2);
  MixedVertex quad[6];
  const float corners[6][2] = {{0, 0}, {16, 0}, {0, 16}, {0, 16}, {16, 0}, {16, 16}};
  for (int i = 0; i < 6; ++i) {
    quad[i] = {corners[i][0], corners[i][1], 10, 0.1f, {0.9f, 0.5f, 7}, {0.4f, 0.5f, 7, 7}};
  }
  const Rgb expected[] = {kRedRgb, kWhiteRgb, kGreenRgb};
  for (DWORD set = 0; set < 3; ++set) {
    SCOPED_TRACE(set);
    device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, set);
    ClearTo(0xFF000000u);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->SetFVF(fvf);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(MixedVertex)), D3D_OK);
    device_->EndScene();
    EXPECT_EQ(At(8, 8), expected[set]);
  }
}

// Generated coordinates replace the vertex's (whose u here runs backwards,
// 1 to 0, so that reading them would show other texels):
//   camera-space position, u = x / 16 from _11: pixel 5 reads 0.34 (texel 1);
//   camera-space normal (0, 0, -1), u = -0.625 z from _31: 0.625 (texel 2);
//   the reflection vector 2 (N.E) N - E with the viewer at infinity (E
//   (0, 0, -1)) is (0, 0, -1), u = -0.375 z: 0.375 (texel 1);
//   the sphere map of a face turned to the viewer is its centre (0.5, on a
//   three-texel strip texel 1), and of a normal turned 45 degrees right,
//   R = (1, 0, 0), u = 1 / (2 |R - (0, 0, 1)|) + 0.5 = 0.854 (texel 2).
TEST_F(TextureCoordinateTest, GeneratedCoordinatesComeFromTheCameraSpaceVertex) {
  const std::vector<Vertex> backwards = Quad(0, 0, 16, 16, 10, 1, 0, 0, 1);
  device_->SetRenderState(D3DRS_LOCALVIEWER, FALSE);
  struct Case {
    const char* what;
    DWORD index;
    D3DMATRIX matrix;
    int x;
    Rgb expected;
  };
  const Case cases[] = {
      {"position", D3DTSS_TCI_CAMERASPACEPOSITION, Matrix(1.0f / 16, 0), 5, kGreenRgb},
      {"position", D3DTSS_TCI_CAMERASPACEPOSITION, Matrix(1.0f / 16, 0), 13, kWhiteRgb},
      {"normal", D3DTSS_TCI_CAMERASPACENORMAL, Matrix(0, -0.625f), 3, kBlueRgb},
      {"reflection", D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, Matrix(0, -0.375f), 12, kGreenRgb},
      {"the vertex's own, for contrast", 0, Matrix(1, 0), 5, kBlueRgb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, c.index);
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    device_->SetTransform(D3DTS_TEXTURE0, &c.matrix);
    ClearTo(0xFF000000u);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, backwards), D3D_OK);
    EXPECT_EQ(At(c.x, 8), c.expected);
  }

  IDirect3DTexture9* three = MakeTexture(3, 1, D3DFMT_A8R8G8B8, [](UINT x, UINT) {
    return x == 0 ? kRed : x == 1 ? kGreen : kBlue;
  });
  device_->SetTexture(0, three);
  device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_SPHEREMAP);
  device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  ClearTo(0xFF000000u);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, backwards), D3D_OK);
  EXPECT_EQ(At(8, 8), kGreenRgb) << "facing the viewer: the centre";
  std::vector<Vertex> turned = backwards;
  const float half = std::sqrt(0.5f);
  for (Vertex& v : turned) {
    v.nx = half;
    v.nz = -half;
  }
  ClearTo(0xFF000000u);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, turned), D3D_OK);
  EXPECT_EQ(At(8, 8), kBlueRgb) << "turned right: right of the centre";
  device_->SetTexture(0, nullptr);
  three->Release();
}

}  // namespace
}  // namespace pelto::test
