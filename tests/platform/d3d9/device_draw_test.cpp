// Small scenes drawn on the headless device and read back; every expected
// value is worked out here from Direct3D's rules.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "d3d9/device_factory.h"
#include "tests/support/device_fixture.h"
#include "tests/support/float_bits.h"
#include "tests/support/pixel_surface.h"

namespace pelto::test {
namespace {

class DrawTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    UsePixelSpace();
  }
};

TEST_F(DrawTest, LitFaceShowsTextureTimesLightPlusAmbientAndTurnedAwayShowsAmbient) {
  D3DMATERIAL9 material{};
  material.Diffuse = {1, 1, 1, 1};
  material.Ambient = {1, 1, 1, 1};
  device_->SetMaterial(&material);
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {0.6f, 0.6f, 0.6f, 0.0f};
  light.Direction = {0.0f, 0.0f, 1.0f};  // away from the viewer, into the screen
  ASSERT_EQ(device_->SetLight(0, &light), D3D_OK);
  device_->LightEnable(0, TRUE);
  device_->SetRenderState(D3DRS_AMBIENT, 0x00606060);
  IDirect3DTexture9* texture =
      MakeTexture(1, 1, D3DFMT_X8R8G8B8, [](UINT, UINT) { return 0x00C86432u; });  // 200,100,50
  device_->SetTexture(0, texture);
  ClearTo(0xFF000000);

  // Left half faces the light (normal towards the viewer, against the light).
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 8, 16, 10)), D3D_OK);
  // Right half is turned away: its normal points along the light.
  std::vector<Vertex> away = Quad(8, 0, 16, 16, 10);
  for (Vertex& v : away) v.nz = 1.0f;
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, away), D3D_OK);

  const double lit = 0.6 + 0x60 / 255.0;  // light plus ambient, under 1
  const double ambient = 0x60 / 255.0;
  EXPECT_TRUE(Near(At(3, 8), 200 * lit, 100 * lit, 50 * lit));
  EXPECT_TRUE(Near(At(12, 8), 200 * ambient, 100 * ambient, 50 * ambient));
  device_->SetTexture(0, nullptr);
  texture->Release();
}

// Direct3D lights the normal as given unless NORMALIZENORMALS is on (it is
// off by default): a normal of length 2 doubles N.L, and so the diffuse
// term, before the colour is clamped. No texture, so the lit colour shows.
TEST_F(DrawTest, NormalsAreNotRenormalisedUnlessNormalizeNormalsIsOn) {
  D3DMATERIAL9 material{};
  material.Diffuse = {1, 1, 1, 1};
  device_->SetMaterial(&material);
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Direction = {0.0f, 0.0f, 1.0f};  // into the screen, against the normals
  device_->LightEnable(0, TRUE);
  // Left half: normal (0, 0, -1); right half: (0, 0, -2).
  std::vector<Vertex> longer = Quad(8, 0, 16, 16, 10);
  for (Vertex& v : longer) v.nz = -2.0f;
  auto draw = [&](float light_diffuse) {
    light.Diffuse = {light_diffuse, light_diffuse, light_diffuse, 0.0f};
    ASSERT_EQ(device_->SetLight(0, &light), D3D_OK);
    ClearTo(0xFF000000);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 8, 16, 10)), D3D_OK);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, longer), D3D_OK);
  };

  // 0.3 x 1 = 0.3 (76.5 of 255) and 0.3 x 2 = 0.6 (153).
  draw(0.3f);
  EXPECT_TRUE(Near(At(3, 8), 76.5, 76.5, 76.5));
  EXPECT_TRUE(Near(At(12, 8), 153, 153, 153));
  // 0.6 x 2 = 1.2, clamped to 1.
  draw(0.6f);
  EXPECT_TRUE(Near(At(3, 8), 153, 153, 153));
  EXPECT_EQ(At(12, 8), (Rgb{255, 255, 255}));

  // Asked for, the normal is made unit length first: both halves alike.
  device_->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
  draw(0.3f);
  EXPECT_TRUE(Near(At(3, 8), 76.5, 76.5, 76.5));
  EXPECT_TRUE(Near(At(12, 8), 76.5, 76.5, 76.5));
}

// Specular light is Ls * Ms * (N.H)^power with H = norm(V + L), L the unit
// vector to the light and V the unit vector to the viewer, in camera space,
// where the eye looks along +z. With LOCALVIEWER off the viewer is taken as
// infinitely far back on the view axis, so V = (0, 0, -1) at every vertex; with
// it on, V points from each vertex to the eye at the origin. The face is
// black but for its specular light, so only that shows.
TEST_F(DrawTest, SpecularHalfVectorSeesTheViewerTowardsMinusZOrAtTheEye) {
  D3DMATERIAL9 material{};
  material.Specular = {1, 1, 1, 1};
  material.Power = 2.0f;
  device_->SetMaterial(&material);
  // From behind the camera and above it: to the light L = (0, 0.6, -0.8).
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Specular = {1.0f, 0.5f, 0.25f, 0.0f};
  light.Direction = {0.0f, -0.6f, 0.8f};
  ASSERT_EQ(device_->SetLight(0, &light), D3D_OK);
  device_->LightEnable(0, TRUE);
  device_->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  const auto spec = [&](double amount) {
    return std::array<double, 3>{255 * amount, 127.5 * amount, 63.75 * amount};
  };

  // Viewer at infinity: H = norm((0, 0.6, -1.8)), N.H = 1.8 / sqrt(3.6) and
  // (N.H)^2 = 0.9 over the whole face. A viewer towards +z would give N.H < 0
  // and no highlight at all.
  device_->SetRenderState(D3DRS_LOCALVIEWER, FALSE);
  ClearTo(0xFF000000);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
  const std::array<double, 3> far = spec(0.9);
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{8, 8}, std::pair{14, 14}}) {
    EXPECT_TRUE(Near(At(x, y), far[0], far[1], far[2], 1.5)) << x << ", " << y;
  }

  // Viewer at the eye: off the axis V turns towards the origin and the
  // highlight weakens. A small quad in the far corner, lit per vertex, lies
  // between the values at its corners, well under the 0.9 above.
  device_->SetRenderState(D3DRS_LOCALVIEWER, TRUE);
  ClearTo(0xFF000000);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(13, 13, 16, 16, 10)), D3D_OK);
  double low = 1, high = 0;
  for (const auto& [x, y] : {std::pair{13.0, 13.0}, std::pair{16.0, 13.0}, std::pair{13.0, 16.0},
                             std::pair{16.0, 16.0}}) {
    const double to_eye = std::sqrt(x * x + y * y + 100);
    const double h[3] = {-x / to_eye, 0.6 - y / to_eye, -0.8 - 10 / to_eye};
    const double n_dot_h = -h[2] / std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    low = std::min(low, n_dot_h * n_dot_h);
    high = std::max(high, n_dot_h * n_dot_h);
  }
  ASSERT_LT(high, 0.85);  // the two viewers are told apart
  const Rgb near = At(14, 14);
  EXPECT_GE(near.r, spec(low)[0] - 1.5) << near.r;
  EXPECT_LE(near.r, spec(high)[0] + 1.5) << near.r;
  EXPECT_TRUE(Near(near, near.r, near.r / 2.0, near.r / 4.0, 1.5));  // the light's colour
}

TEST_F(DrawTest, RangeFogFollowsTheEyeDistanceNotTheDepth) {
  UseUnlit();
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_FOGCOLOR, 0x000000FF);  // blue
  device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  device_->SetRenderState(D3DRS_FOGSTART, FloatBits(8.0f));
  device_->SetRenderState(D3DRS_FOGEND, FloatBits(15.0f));
  device_->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
  // Screen pixel = camera x, y + 8, so the eye sits over pixel (8, 8).
  D3DMATRIX view{};
  view._11 = view._22 = view._33 = view._44 = 1.0f;
  view._41 = -8.0f;
  view._42 = -8.0f;
  device_->SetTransform(D3DTS_VIEW, &view);
  D3DMATRIX projection{};
  projection._11 = 2.0f / kSize;
  projection._22 = -2.0f / kSize;
  projection._33 = 0.01f;
  projection._44 = 1.0f;
  device_->SetTransform(D3DTS_PROJECTION, &projection);

  // A triangle whose three corners, off the view axis, all lie `distance`
  // from the eye, so the fog is the same all over it.
  auto triangle_at = [](float distance) {
    std::vector<Vertex> t;
    const float corners[3][2] = {{3, -2}, {6, -2}, {3, 2}};  // camera x, y
    for (const auto& c : corners) {
      const float z = std::sqrt(distance * distance - c[0] * c[0] - c[1] * c[1]);
      t.push_back({c[0] + 8, c[1] + 8, z, 0, 0, -1, 0, 0});
    }
    return t;
  };
  struct Case {
    float distance;
    double fog;  // the amount of the vertex colour kept
  };
  for (const Case& c : {Case{8.0f, 1.0}, Case{11.5f, 0.5}, Case{15.0f, 0.0}, Case{20.0f, 0.0}}) {
    SCOPED_TRACE(c.distance);
    ClearTo(0xFF000000);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, triangle_at(c.distance)), D3D_OK);
    // White fogged to blue: f * C + (1 - f) * fog colour.
    EXPECT_TRUE(Near(At(12, 7), 255 * c.fog, 255 * c.fog, 255, 1.5));
  }
}

TEST_F(DrawTest, TableFogReadsZUnderAnAffineProjectionAndWUnderAPerspectiveOne) {
  UseUnlit();
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_FOGCOLOR, 0x000000FF);  // blue
  device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);

  // Affine (the fixture's projection): fog runs over the device depth 0..1,
  // and a quad at camera z 50 has depth 0.5.
  device_->SetRenderState(D3DRS_FOGSTART, FloatBits(0.0f));
  device_->SetRenderState(D3DRS_FOGEND, FloatBits(1.0f));
  ClearTo(0xFF000000);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 50)), D3D_OK);
  EXPECT_TRUE(Near(At(8, 8), 127.5, 127.5, 255, 1.5));

  // Perspective (fourth column 0, 0, 1, 0): fog runs over w, the camera z.
  // The quad at z 20 fills the screen at depth 0.95.
  D3DMATRIX perspective{};
  perspective._11 = 1.0f;
  perspective._22 = 1.0f;
  perspective._33 = 1.0f;
  perspective._34 = 1.0f;
  perspective._43 = -1.0f;
  device_->SetTransform(D3DTS_PROJECTION, &perspective);
  device_->SetRenderState(D3DRS_FOGSTART, FloatBits(10.0f));
  device_->SetRenderState(D3DRS_FOGEND, FloatBits(30.0f));
  ClearTo(0xFF000000);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(-20, -20, 20, 20, 20)), D3D_OK);
  EXPECT_TRUE(Near(At(8, 8), 127.5, 127.5, 255, 1.5));
}

TEST_F(DrawTest, StageArgumentsWithoutASourceReadTheirDocumentedDefaults) {
  UseUnlit();
  constexpr DWORD kArgConstant = 6;
  constexpr auto kConstant = static_cast<D3DTEXTURESTAGESTATETYPE>(32);
  DWORD constant = 0;
  ASSERT_EQ(device_->GetTextureStageState(0, kConstant, &constant), D3D_OK);
  EXPECT_EQ(constant, 0xFFFFFFFFu);

  struct Case {
    const char* what;
    DWORD arg;
    DWORD constant;
    Rgb expected;
  };
  const Case cases[] = {
      {"specular of a vertex without one is white", D3DTA_SPECULAR, 0xFFFFFFFF, {255, 255, 255}},
      {"the stage constant starts white", kArgConstant, 0xFFFFFFFF, {255, 255, 255}},
      {"the stage constant as set", kArgConstant, 0x00336699, {0x33, 0x66, 0x99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg);
    device_->SetTextureStageState(0, kConstant, c.constant);
    ClearTo(0xFF000000);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
    EXPECT_EQ(At(8, 8), c.expected);
  }
}

TEST_F(DrawTest, AlphaZeroTexelWritesNeitherColourNorDepthAndAlphaOneIsDrawn) {
  UseUnlit();
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device_->SetRenderState(D3DRS_ALPHAREF, 0);
  device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  // Left texel red with alpha 0, right texel green with alpha 1 of 255.
  IDirect3DTexture9* texture = MakeTexture(
      2, 1, D3DFMT_A8R8G8B8, [](UINT x, UINT) { return x == 0 ? 0x00FF0000u : 0x0100FF00u; });
  ClearTo(0xFF000000);
  device_->SetTexture(0, texture);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 20)), D3D_OK);  // near
  device_->SetTexture(0, nullptr);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 50)), D3D_OK);  // far, white

  EXPECT_EQ(At(3, 8), (Rgb{255, 255, 255}));  // the far quad shows through alpha 0
  EXPECT_EQ(At(12, 8), (Rgb{0, 255, 0}));     // alpha 1/255 drew, unblended, and hid it
  texture->Release();
}

TEST_F(DrawTest, ClampTakesTheEdgeTexelBeyondZeroToOneInBothDirections) {
  UseUnlit();
  device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  const DWORD texels[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFFFFu}};
  IDirect3DTexture9* texture =
      MakeTexture(2, 2, D3DFMT_A8R8G8B8, [&](UINT x, UINT y) { return texels[y][x]; });
  device_->SetTexture(0, texture);
  ClearTo(0xFF000000);
  // u and v run from -1 to 2 across the quad: pixel 3 samples -0.34 (wrap
  // would give texel 1), pixel 12 samples 1.34 (wrap would give texel 0).
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(-0.5f, -0.5f, 15.5f, 15.5f, 10, -1, -1, 2, 2)), D3D_OK);
  EXPECT_EQ(At(3, 3), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(12, 3), (Rgb{0, 255, 0}));
  EXPECT_EQ(At(3, 12), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(12, 12), (Rgb{255, 255, 255}));
  device_->SetTexture(0, nullptr);
  texture->Release();
}

// ADDRESSU governs u (across) and ADDRESSV governs v (down), each on its own.
// The quad's u and v run from -1 to 2 over its 16 pixels, so pixels 3, 12
// and 14 sample -0.34, 1.34 and 1.72 on each axis. On the 2-texel axis, wrap
// reads those as 0.66, 0.34, 0.72 (texels 1, 0, 1); mirror reflects them to
// 0.34, 0.66, 0.28 (texels 0, 1, 0); clamp takes the edges (texels 0, 1, 1).
TEST_F(DrawTest, AddressUAndAddressVEachSetTheirOwnAxis) {
  UseUnlit();
  const Rgb texels[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
  IDirect3DTexture9* texture = MakeTexture(2, 2, D3DFMT_A8R8G8B8, [&](UINT x, UINT y) {
    const Rgb& c = texels[y][x];
    return 0xFF000000u | static_cast<DWORD>(c.r << 16 | c.g << 8 | c.b);
  });
  device_->SetTexture(0, texture);
  const int pixels[3] = {3, 12, 14};
  struct Mode {
    DWORD mode;
    int texel[3];  // the texel each of `pixels` reads on that axis
  };
  const Mode wrap{D3DTADDRESS_WRAP, {1, 0, 1}};
  const Mode mirror{D3DTADDRESS_MIRROR, {0, 1, 0}};
  const Mode clamp{D3DTADDRESS_CLAMP, {0, 1, 1}};
  struct Case {
    const char* what;
    Mode u;
    Mode v;
  };
  const Case cases[] = {
      {"u wrap, v clamp", wrap, clamp},     {"u clamp, v wrap", clamp, wrap},
      {"u mirror, v clamp", mirror, clamp}, {"u clamp, v mirror", clamp, mirror},
      {"u wrap, v mirror", wrap, mirror},   {"u mirror, v wrap", mirror, wrap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, c.u.mode);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, c.v.mode);
    ClearTo(0xFF000000);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(-0.5f, -0.5f, 15.5f, 15.5f, 10, -1, -1, 2, 2)), D3D_OK);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(At(pixels[i], pixels[j]), texels[c.v.texel[j]][c.u.texel[i]])
            << "pixel " << pixels[i] << ", " << pixels[j];
      }
    }
  }
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(DrawTest, CullModeDropsTheWindingItNames) {
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  // Clockwise on the y-down screen at the left, counter-clockwise at the right.
  const std::vector<Vertex> cw = {
      {1, 1, 10, 0, 0, -1, 0, 0}, {7, 1, 10, 0, 0, -1, 0, 0}, {1, 14, 10, 0, 0, -1, 0, 0}};
  const std::vector<Vertex> ccw = {
      {9, 1, 10, 0, 0, -1, 0, 0}, {9, 14, 10, 0, 0, -1, 0, 0}, {15, 1, 10, 0, 0, -1, 0, 0}};
  struct Case {
    DWORD mode;
    bool cw_drawn;
    bool ccw_drawn;
  };
  const Case cases[] = {
      {D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    device_->SetRenderState(D3DRS_CULLMODE, c.mode);
    ClearTo(0xFF000000);
    Draw(D3DPT_TRIANGLELIST, cw);
    Draw(D3DPT_TRIANGLELIST, ccw);
    EXPECT_EQ(At(2, 3).r, c.cw_drawn ? 255 : 0);
    EXPECT_EQ(At(10, 3).r, c.ccw_drawn ? 255 : 0);
  }
}

TEST_F(DrawTest, NearerHidesFartherWhateverTheDrawOrder) {
  UseUnlit();
  IDirect3DTexture9* red = MakeTexture(1, 1, D3DFMT_X8R8G8B8, [](UINT, UINT) { return 0xFF0000u; });
  IDirect3DTexture9* green =
      MakeTexture(1, 1, D3DFMT_X8R8G8B8, [](UINT, UINT) { return 0x00FF00u; });
  auto draw = [&](IDirect3DTexture9* texture, float z) {
    device_->SetTexture(0, texture);
    Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, z));
  };
  ClearTo(0xFF000000);
  draw(red, 60);
  draw(green, 30);
  EXPECT_EQ(At(8, 8), (Rgb{0, 255, 0}));
  ClearTo(0xFF000000);
  draw(green, 30);
  draw(red, 60);
  EXPECT_EQ(At(8, 8), (Rgb{0, 255, 0}));
  device_->SetTexture(0, nullptr);
  red->Release();
  green->Release();
}

// The default depth test is less-or-equal: a second draw at exactly the
// depth of the first shows. With LESS it does not.
TEST_F(DrawTest, DefaultDepthTestPassesAnEqualDepthAndLessDoesNot) {
  UseUnlit();
  IDirect3DTexture9* red = MakeTexture(1, 1, D3DFMT_X8R8G8B8, [](UINT, UINT) { return 0xFF0000u; });
  IDirect3DTexture9* green =
      MakeTexture(1, 1, D3DFMT_X8R8G8B8, [](UINT, UINT) { return 0x00FF00u; });
  auto draw_red_then_green_at_one_depth = [&] {
    ClearTo(0xFF000000);
    device_->SetTexture(0, red);
    Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 40));
    device_->SetTexture(0, green);
    Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 40));
  };
  draw_red_then_green_at_one_depth();
  EXPECT_EQ(At(8, 8), (Rgb{0, 255, 0}));
  device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
  draw_red_then_green_at_one_depth();
  EXPECT_EQ(At(8, 8), (Rgb{255, 0, 0}));
  device_->SetTexture(0, nullptr);
  red->Release();
  green->Release();
}

TEST_F(DrawTest, BlendingMixesOnlyWhileEnabled) {
  UseUnlit();
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  IDirect3DTexture9* texture =
      MakeTexture(1, 1, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0x80FFFFFFu; });  // half white
  device_->SetTexture(0, texture);
  const double a = 128 / 255.0;
  for (BOOL enabled : {TRUE, FALSE}) {
    SCOPED_TRACE(enabled);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, enabled);
    ClearTo(0xFF0000FF);
    Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10));
    if (enabled) {
      EXPECT_TRUE(Near(At(8, 8), 255 * a, 255 * a, 255));
    } else {
      EXPECT_EQ(At(8, 8), (Rgb{255, 255, 255}));
    }
  }
  device_->SetTexture(0, nullptr);
  texture->Release();
}

// Destination alpha is what the back buffer holds: 1 where its format has
// no alpha, whatever was cleared or drawn; the cleared or drawn alpha where
// it has. The second quad shows it: its colour is white times that alpha.
// Devices whose frames are copied out as pixels keep four bytes a pixel for
// every format, so they are tried too.
TEST_F(DrawTest, DestinationAlphaIsOneUnlessTheBackBufferHasAlpha) {
  MemorySink sink;
  for (const bool copied_out : {false, true}) {
    for (D3DFORMAT format : {D3DFMT_UNKNOWN, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}) {
      SCOPED_TRACE(::testing::Message()
                   << "format " << format << (copied_out ? ", copied out" : ""));
      device_->Release();
      device_ = nullptr;
      CreateHeadlessDevice(kSize, kSize, &device_, format, copied_out ? &sink : nullptr);
      ASSERT_NE(device_, nullptr);
      UsePixelSpace();
      UseUnlit();
      const bool has_alpha = format == D3DFMT_A8R8G8B8;
      IDirect3DTexture9* quarter =
          MakeTexture(1, 1, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0x40FFFFFFu; });
      IDirect3DTexture9* white =
          MakeTexture(1, 1, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFFFFFFFFu; });
      ClearTo(0x00000000);  // alpha 0 asked for everywhere
      // Left half: drawn without blending, so the texel's alpha is written
      // where the format keeps alpha.
      device_->SetTexture(0, quarter);
      Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 8, 16, 10));
      device_->SetTexture(0, white);
      device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
      device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
      Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10));
      const double drawn = has_alpha ? 255 * (64 / 255.0) : 255;
      const double cleared = has_alpha ? 0 : 255;
      EXPECT_TRUE(Near(At(4, 8), drawn, drawn, drawn));
      EXPECT_TRUE(Near(At(12, 8), cleared, cleared, cleared));
      device_->SetTexture(0, nullptr);
      quarter->Release();
      white->Release();
    }
  }
}

TEST_F(DrawTest, PixelCentresLieOnIntegerCoordinates) {
  UseUnlit();
  ClearTo(0xFF000000);
  // 0.8 pixels wide and high around (2, 5): it covers that pixel's centre
  // and no other. With centres at half pixels it would cover none.
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(1.6f, 4.6f, 2.4f, 5.4f, 10)), D3D_OK);
  const std::vector<std::uint8_t> rgb = ReadAll();
  int lit = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (rgb[(static_cast<std::size_t>(y) * kSize + x) * 3] == 0) continue;
      ++lit;
      EXPECT_EQ(x, 2);
      EXPECT_EQ(y, 5);
    }
  }
  EXPECT_EQ(lit, 1);
}

TEST_F(DrawTest, ViewportAndClearRectanglesLimitWhatIsTouched) {
  UseUnlit();
  ClearTo(0xFF000000);
  const D3DRECT rect{2, 3, 6, 5};
  ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
  EXPECT_EQ(At(2, 3), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(5, 4), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(6, 4), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(2, 5), (Rgb{0, 0, 0}));

  // A viewport in the middle: Clear without rectangles clears only it, and
  // a quad reaching far past it is cut at its edges.
  const D3DVIEWPORT9 viewport{4, 4, 8, 8, 0.0f, 1.0f};
  ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
  ClearTo(0xFF0000FF);
  EXPECT_EQ(At(4, 4), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(11, 11), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(12, 11), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(2, 3), (Rgb{255, 0, 0}));
  // x from -8 to 8 on the 16-pixel grid is the viewport's left half and more.
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(-8, -8, 8, 24, 10)), D3D_OK);
  EXPECT_EQ(At(4, 4), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(7, 11), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(8, 8), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(3, 8), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(9, 3), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(5, 12), (Rgb{0, 0, 0}));
}

TEST_F(DrawTest, NullTextureIsWhiteAndX8TexturePassesTheAlphaTest) {
  UseUnlit();
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  ClearTo(0xFF000000);
  Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 8, 16, 10));
  EXPECT_EQ(At(3, 8), (Rgb{255, 255, 255}));
  // The X byte is 0; X8R8G8B8 has no alpha, so it samples as opaque.
  IDirect3DTexture9* texture =
      MakeTexture(1, 1, D3DFMT_X8R8G8B8, [](UINT, UINT) { return 0x0000FF00u; });
  device_->SetTexture(0, texture);
  Draw(D3DPT_TRIANGLELIST, Quad(8, 0, 16, 16, 10));
  EXPECT_EQ(At(12, 8), (Rgb{0, 255, 0}));
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(DrawTest, VerticesAreReadDuringTheCallAndChangesAreSeen) {
  UseUnlit();
  std::vector<Vertex> quad = Quad(0, 0, 8, 16, 10);
  ClearTo(0xFF000000);
  Draw(D3DPT_TRIANGLELIST, quad);
  const std::uint64_t uploads = platform::DeviceVertexUploads(device_);
  EXPECT_EQ(At(3, 8).r, 255);

  // Same memory, one vertex moved: the change must show.
  quad[5].x = 16;  // the bottom-right corner of the second triangle
  ClearTo(0xFF000000);
  Draw(D3DPT_TRIANGLELIST, quad);
  EXPECT_EQ(At(14, 15).r, 255);
  EXPECT_EQ(platform::DeviceVertexUploads(device_), uploads + 1);

  // Drawn again unchanged: nothing is uploaded, and it still draws.
  ClearTo(0xFF000000);
  Draw(D3DPT_TRIANGLELIST, quad);
  EXPECT_EQ(At(14, 15).r, 255);
  EXPECT_EQ(platform::DeviceVertexUploads(device_), uploads + 1);

  // The caller may overwrite its memory as soon as the call returns.
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  device_->SetFVF(kVertexFvf);
  std::vector<Vertex> scratch = Quad(0, 0, 16, 16, 10);
  ClearTo(0xFF000000);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, scratch.data(), sizeof(Vertex)),
            D3D_OK);
  scratch.assign(scratch.size(), Vertex{});
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  EXPECT_EQ(At(14, 2).r, 255);
}

TEST_F(DrawTest, TextureChangesAfterUnlockShowOnTheNextDraw) {
  UseUnlit();
  IDirect3DTexture9* texture =
      MakeTexture(1, 1, D3DFMT_X8R8G8B8, [](UINT, UINT) { return 0xFF0000u; });
  device_->SetTexture(0, texture);
  ClearTo(0xFF000000);
  Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10));
  EXPECT_EQ(At(8, 8), (Rgb{255, 0, 0}));
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  *static_cast<DWORD*>(locked.pBits) = 0x0000FFu;
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10));
  EXPECT_EQ(At(8, 8), (Rgb{0, 0, 255}));
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(DrawTest, RepeatedFrameMakesOnlyTheClearAndTheDrawCalls) {
  // The viewer's frame: fixed state once, then clear, draw, present.
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  IDirect3DTexture9* texture =
      MakeTexture(2, 2, D3DFMT_X8R8G8B8, [](UINT x, UINT) { return x ? 0x808080u : 0x404040u; });
  std::vector<Vertex> ground = Quad(0, 0, 16, 16, 10);
  auto frame = [&] {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    device_->SetTexture(0, texture);
    device_->SetFVF(kVertexFvf);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, ground.data(), sizeof(Vertex));
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
  };
  frame();
  frame();
  frame();  // the queue of frames in flight is full from here on
  const std::uint64_t before = platform::GlCallCount();
  frame();
  const std::uint64_t second = platform::GlCallCount() - before;
  // glClear and glDrawArrays, and the headless present's fence, flush, and
  // wait for and deletion of the fence two frames back.
  EXPECT_EQ(second, 6u);
  device_->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(DrawTest, HostileInputIsRefusedOrDrawnWithoutHarm) {
  UseUnlit();
  std::vector<Vertex> quad = Quad(0, 0, 16, 16, 10);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  device_->SetFVF(kVertexFvf);
  // Counts beyond what any caller's memory could hold, or overflowing.
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0xFFFFFFFFu, quad.data(), 32),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 0x40000000u, quad.data(), 32),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, quad.data(), 32), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, nullptr, 32), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad.data(), 16), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(99), 2, quad.data(), 32),
            D3DERR_INVALIDCALL);
  // Formats the device cannot draw are refused, not drawn wrong.
  device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_NORMAL);  // a normal that cannot be used
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad.data(), 32), D3DERR_INVALIDCALL);
  device_->SetFVF(kVertexFvf);

  // Zero-area triangles and matrices full of NaN, infinity or huge values
  // draw nothing useful but return normally.
  const std::vector<Vertex> flat = {
      {3, 3, 10, 0, 0, -1, 0, 0}, {3, 3, 10, 0, 0, -1, 0, 0}, {9, 9, 10, 0, 0, -1, 0, 0}};
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, flat.data(), 32), D3D_OK);
  for (float bad : {NAN, INFINITY, 3e38f, 0.0f}) {
    D3DMATRIX m{};
    for (auto& row : m.m) {
      for (float& value : row) value = bad;
    }
    device_->SetTransform(D3DTS_VIEW, &m);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->LightEnable(0, TRUE);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad.data(), 32), D3D_OK);
  }
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  EXPECT_EQ(ReadAll().size(), static_cast<std::size_t>(kSize * kSize * 3));
}

}  // namespace
}  // namespace pelto::test
