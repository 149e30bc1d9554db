// Pre-transformed vertices (D3DFVF_XYZRHW) drawn on the headless device and
// read back: x and y are pixels of the render target with centres on whole
// numbers, z is the depth stored, rhw is 1 / w. Nothing transforms or lights
// them. Every expected value is worked out here from those rules.
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/support/device_fixture.h"
#include "tests/support/float_bits.h"

namespace pelto::test {
namespace {

struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  D3DCOLOR specular;
  float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// What the left and the right corners of a quad carry.
struct Side {
  float rhw = 1.0f;
  D3DCOLOR diffuse = 0xFFFFFFFF;
  D3DCOLOR specular = 0x00000000;
  float u = 0.0f;
};

// Two triangles from (x1, y1) to (x2, y2) at depth z, clockwise on screen,
// v from 0 at the top to 1 at the bottom.
std::vector<ScreenVertex> ScreenQuad(float x1, float y1, float x2, float y2, float z,
                                     Side left = {}, Side right = {}) {
  auto at = [&](float x, float y, const Side& s) {
    return ScreenVertex{x, y, z, s.rhw, s.diffuse, s.specular, s.u, y == y1 ? 0.0f : 1.0f};
  };
  return {at(x1, y1, left), at(x2, y1, right), at(x2, y2, right),
          at(x1, y1, left), at(x2, y2, right), at(x1, y2, left)};
}

class PretransformedTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    // Transforms that would move, shrink and light anything they were
    // applied to: lighting stays on (no lights, black ambient) and the
    // projection halves and shifts.
    D3DMATRIX projection{};
    projection._11 = projection._22 = 0.5f;
    projection._33 = projection._44 = 1.0f;
    projection._41 = 0.25f;
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }

  // Draws `vertices` (a triangle list) in a scene of its own, from the
  // caller's memory or from a vertex buffer.
  void DrawScreen(const std::vector<ScreenVertex>& vertices, bool from_buffer = false,
                  DWORD fvf = kScreenFvf) {
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->SetFVF(fvf);
    const UINT count = static_cast<UINT>(vertices.size() / 3);
    if (!from_buffer) {
      EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, count, vertices.data(),
                                         sizeof(ScreenVertex)),
                D3D_OK);
    } else {
      const UINT bytes = static_cast<UINT>(vertices.size() * sizeof(ScreenVertex));
      IDirect3DVertexBuffer9* buffer = nullptr;
      ASSERT_EQ(device_->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED,
                                            &buffer, nullptr),
                D3D_OK);
      void* data = nullptr;
      ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
      std::memcpy(data, vertices.data(), bytes);
      buffer->Unlock();
      device_->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
      EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, count), D3D_OK);
      device_->SetStreamSource(0, nullptr, 0, 0);
      buffer->Release();
    }
    ASSERT_EQ(device_->EndScene(), D3D_OK);
  }

  // A 256 x 1 texture whose texel x has red x: the red read is the u
  // sampled, in 256ths, under point filtering.
  IDirect3DTexture9* URamp() {
    return MakeTexture(256, 1, D3DFMT_X8R8G8B8, [](UINT x, UINT) { return 0xFF000000u | x << 16; });
  }

  // Counts the pixels that differ from `inside` within [x1, x2) x [y1, y2)
  // and from `outside` elsewhere.
  int Mismatches(int x1, int y1, int x2, int y2, Rgb inside, Rgb outside) {
    const std::vector<std::uint8_t> rgb = ReadAll();
    int wrong = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kSize + x) * 3];
        const Rgb seen{p[0], p[1], p[2]};
        const bool in = x >= x1 && x < x2 && y >= y1 && y < y2;
        if (seen != (in ? inside : outside)) ++wrong;
      }
    }
    return wrong;
  }
};

// Pixel centres lie on whole numbers: a quad whose edges lie halfway
// between centres covers exactly the pixels between them, from either
// source, untouched by the transforms and the lighting that are set.
TEST_F(PretransformedTest, ScreenQuadCoversThePixelsWhoseCentresItEncloses) {
  struct Case {
    float x1, y1, x2, y2;
    int px1, py1, px2, py2;  // the pixels covered, end exclusive
  };
  const Case cases[] = {
      {-0.5f, -0.5f, 3.5f, 2.5f, 0, 0, 4, 3},
      {1.6f, 4.6f, 2.4f, 5.4f, 2, 5, 3, 6},  // round the centre (2, 5) only
      {9.5f, 11.5f, 15.5f, 15.5f, 10, 12, 16, 16},
      {-40.0f, -40.0f, 60.0f, 60.0f, 0, 0, 16, 16},  // far past every edge
  };
  const Side colour{1.0f, 0xFF20A0E0};
  for (bool from_buffer : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (from_buffer ? "buffer " : "memory ") << c.x1 << ","
                                      << c.y1 << " to " << c.x2 << "," << c.y2);
      ClearTo(0xFF000000);
      DrawScreen(ScreenQuad(c.x1, c.y1, c.x2, c.y2, 0.5f, colour, colour), from_buffer);
      EXPECT_EQ(Mismatches(c.px1, c.py1, c.px2, c.py2, Rgb{0x20, 0xA0, 0xE0}, Rgb{0, 0, 0}), 0);
    }
  }
}

// Vertex colours are drawn as given; a format without a diffuse colour
// reads opaque white and the specular colour is added only under
// SPECULARENABLE.
TEST_F(PretransformedTest, ColoursAreDrawnAsGivenWithTheirDocumentedDefaults) {
  struct Case {
    const char* name;
    DWORD fvf;
    bool specular_enable;
    Rgb expected;
  };
  // Where the format has them, the colours are diffuse 0x202020 and
  // specular 0x304050.
  const Case cases[] = {
      {"diffuse and specular, added", kScreenFvf, true, {0x50, 0x60, 0x70}},
      {"diffuse and specular, not added", kScreenFvf, false, {0x20, 0x20, 0x20}},
      {"no colours: white", D3DFVF_XYZRHW | D3DFVF_TEX1, true, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_->SetRenderState(D3DRS_SPECULARENABLE, c.specular_enable ? TRUE : FALSE);
    ClearTo(0xFF000000);
    if (c.fvf == kScreenFvf) {
      const Side side{1.0f, 0xFF202020, 0x00304050};
      DrawScreen(ScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, 0.5f, side, side));
    } else {
      struct Bare {
        float x, y, z, rhw, u, v;
      };
      const Bare quad[6] = {{-1, -1, 0.5f, 1, 0, 0}, {17, -1, 0.5f, 1, 0, 0},
                            {17, 17, 0.5f, 1, 0, 0}, {-1, -1, 0.5f, 1, 0, 0},
                            {17, 17, 0.5f, 1, 0, 0}, {-1, 17, 0.5f, 1, 0, 0}};
      ASSERT_EQ(device_->BeginScene(), D3D_OK);
      device_->SetFVF(c.fvf);
      EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Bare)), D3D_OK);
      ASSERT_EQ(device_->EndScene(), D3D_OK);
    }
    EXPECT_EQ(At(8, 8), c.expected);
  }
}

// z is the depth compared and stored as it is, even where the viewport maps
// a transformed draw's depth into MinZ..MaxZ.
TEST_F(PretransformedTest, ScreenDepthIsStoredAsGivenWhateverTheViewportDepthRange) {
  UsePixelSpace();  // camera z 40 is z 0.4 before the viewport's range
  UseUnlit();
  const D3DVIEWPORT9 viewport{0, 0, kSize, kSize, 0.5f, 1.0f};
  ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
  ClearTo(0xFF000000);
  // A white 3D quad at depth 0.5 + 0.4 * 0.5 = 0.7.
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 40)), D3D_OK);
  // Green at 0.65 passes LESSEQUAL against 0.7 on the left; blue at 0.75
  // fails on the right. Scaled into 0.5..1 they would be 0.825 and 0.875
  // and both fail.
  const Side green{1.0f, 0xFF00FF00}, blue{1.0f, 0xFF0000FF};
  DrawScreen(ScreenQuad(-0.5f, -0.5f, 7.5f, 15.5f, 0.65f, green, green));
  DrawScreen(ScreenQuad(7.5f, -0.5f, 15.5f, 15.5f, 0.75f, blue, blue));
  EXPECT_EQ(At(3, 8), (Rgb{0, 255, 0}));
  EXPECT_EQ(At(12, 8), (Rgb{255, 255, 255}));

  // The green quad stored 0.65: a 3D draw at camera z 36, depth 0.68, is
  // behind it, and in front of the 0.7 beside it (which it paints red).
  device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFF0000);
  device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 36)), D3D_OK);
  EXPECT_EQ(At(3, 8), (Rgb{0, 255, 0}));
  EXPECT_EQ(At(12, 8), (Rgb{255, 0, 0}));
}

// Colours and texture coordinates are interpolated for perspective: at
// screen fraction t between a left edge of rhw 1 and a right one of rhw
// 1/4, a value a on the left and b on the right becomes
//   (a (1 - t) + b t / 4) / ((1 - t) + t / 4).
TEST_F(PretransformedTest, CoordinatesAndColoursFollowTheRhwForPerspective) {
  IDirect3DTexture9* ramp = URamp();
  ASSERT_NE(ramp, nullptr);
  auto perspective = [](double a, double b, int x) {
    const double t = (x + 0.5) / kSize;
    return (a * (1 - t) + b * t / 4) / ((1 - t) + t / 4);
  };
  ClearTo(0xFF000000);
  device_->SetTexture(0, ramp);
  DrawScreen(ScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, 0.5f, {1.0f, 0xFFFFFFFF, 0, 0.0f},
                        {0.25f, 0xFFFFFFFF, 0, 1.0f}));
  for (int x : {0, 5, 7, 12, 15}) {
    SCOPED_TRACE(x);
    // The texel under u, in 256ths (t = 7.5 / 16 gives u 0.1807, texel 46;
    // drawn without perspective it would be texel 120).
    const double texel = std::floor(perspective(0.0, 1.0, x) * 256.0);
    EXPECT_TRUE(Near(At(x, 8), texel, 0, 0, 1.0));
  }

  device_->SetTexture(0, nullptr);
  ClearTo(0xFF000000);
  DrawScreen(ScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, 0.5f, {1.0f, 0xFFFF0000}, {0.25f, 0xFF000000}));
  for (int x : {0, 7, 15}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Near(At(x, 8), 255.0 * perspective(1.0, 0.0, x), 0, 0, 1.5));
  }
  ramp->Release();
}

// Fog of transformed vertices: vertex fog is not computed, the specular
// alpha is the fog amount; table fog reads the depth z under an affine
// projection and w = 1 / rhw under a perspective one. White fogged with
// blue by amount f (1 no fog) is (255 f, 255 f, 255).
TEST_F(PretransformedTest, FogComesFromTheSpecularAlphaOrTheTableFromZOrW) {
  struct Case {
    const char* name;
    DWORD table_mode, vertex_mode;
    bool perspective;
    float start, end, density;
    float z, rhw;
    D3DCOLOR specular;
    double fog;
  };
  const Case cases[] = {
      {"specular alpha, linear vertex fog", D3DFOG_NONE, D3DFOG_LINEAR, false, 0, 1, 0, 0.5f, 1.0f,
       0x40000000, 64.0 / 255.0},
      {"specular alpha, exp vertex fog not computed", D3DFOG_NONE, D3DFOG_EXP, false, 0, 1, 1, 0.5f,
       1.0f, 0xC0000000, 192.0 / 255.0},
      {"table linear over z", D3DFOG_LINEAR, D3DFOG_NONE, false, 0, 1, 0, 0.25f, 1.0f, 0xFF000000,
       0.75},
      {"table linear over w", D3DFOG_LINEAR, D3DFOG_NONE, true, 10, 30, 0, 0.9f, 1.0f / 20,
       0xFF000000, 0.5},
      {"table exp over w", D3DFOG_EXP, D3DFOG_NONE, true, 0, 1, 0.05f, 0.9f, 0.1f, 0xFF000000,
       std::exp(-0.5)},
  };
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_FOGCOLOR, 0x000000FF);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    D3DMATRIX projection{};
    projection._11 = projection._22 = projection._33 = 1.0f;
    if (c.perspective) {
      projection._34 = 1.0f;  // fourth column 0, 0, 1, 0
      projection._43 = -1.0f;
    } else {
      projection._44 = 1.0f;
    }
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetRenderState(D3DRS_FOGTABLEMODE, c.table_mode);
    device_->SetRenderState(D3DRS_FOGVERTEXMODE, c.vertex_mode);
    device_->SetRenderState(D3DRS_FOGSTART, FloatBits(c.start));
    device_->SetRenderState(D3DRS_FOGEND, FloatBits(c.end));
    device_->SetRenderState(D3DRS_FOGDENSITY, FloatBits(c.density));
    ClearTo(0xFF000000);
    const Side side{c.rhw, 0xFFFFFFFF, c.specular};
    DrawScreen(ScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, c.z, side, side));
    EXPECT_TRUE(Near(At(8, 8), 255 * c.fog, 255 * c.fog, 255, 1.5));
  }
}

// x and y are pixels of the render target, not of the viewport, and
// nothing is drawn outside the viewport nor outside depths 0..1.
TEST_F(PretransformedTest, ViewportCutsWhatIsDrawnWithoutMovingIt) {
  struct Case {
    D3DVIEWPORT9 viewport;
    int px1, py1, px2, py2;  // what remains of pixels 2..9 by 2..9
  };
  const Case cases[] = {
      {{4, 4, 8, 8, 0.0f, 1.0f}, 4, 4, 10, 10},
      {{0, 8, 16, 8, 0.0f, 1.0f}, 2, 8, 10, 10},
      {{6, 0, 3, 16, 0.0f, 1.0f}, 6, 2, 9, 10},
  };
  const Side white{};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "viewport at " << c.viewport.X << "," << c.viewport.Y);
    const D3DVIEWPORT9 full{0, 0, kSize, kSize, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&full), D3D_OK);
    ClearTo(0xFF000000);
    ASSERT_EQ(device_->SetViewport(&c.viewport), D3D_OK);
    DrawScreen(ScreenQuad(1.5f, 1.5f, 9.5f, 9.5f, 0.5f, white, white));
    EXPECT_EQ(Mismatches(c.px1, c.py1, c.px2, c.py2, Rgb{255, 255, 255}, Rgb{0, 0, 0}), 0);
  }
  const D3DVIEWPORT9 full{0, 0, kSize, kSize, 0.0f, 1.0f};
  ASSERT_EQ(device_->SetViewport(&full), D3D_OK);
  ClearTo(0xFF000000);
  DrawScreen(ScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, 1.25f, white, white));   // past the far plane
  DrawScreen(ScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, -0.25f, white, white));  // before the near
  EXPECT_EQ(Mismatches(0, 0, 0, 0, Rgb{}, Rgb{0, 0, 0}), 0);
}

// An rhw that is not a positive finite number is drawn as 1: the quad is
// drawn where its x and y say, without perspective, and nothing else is
// touched. A tiny positive rhw on every corner is a huge but equal w, also
// without perspective.
TEST_F(PretransformedTest, RhwThatIsNotPositiveAndFiniteIsDrawnAsOne) {
  IDirect3DTexture9* ramp = URamp();
  ASSERT_NE(ramp, nullptr);
  device_->SetTexture(0, ramp);
  auto draw = [&](float left, float right) {
    ClearTo(0xFF000000);
    DrawScreen(ScreenQuad(1.5f, 2.5f, 13.5f, 12.5f, 0.5f, {left, 0xFFFFFFFF, 0, 0.0f},
                          {right, 0xFFFFFFFF, 0, 1.0f}));
    return ReadAll();
  };
  const std::vector<std::uint8_t> plain = draw(1.0f, 1.0f);
  // Without perspective, u at x = 7 is (7 - 1.5) / 12 = 0.458, texel 117.
  EXPECT_TRUE(Near(At(7, 6), 117, 0, 0, 1.0));
  EXPECT_EQ(At(1, 6), (Rgb{0, 0, 0}));
  const struct {
    float left, right;
  } cases[] = {{0.0f, 0.0f}, {-1.0f, -1.0f}, {NAN, NAN},      {INFINITY, INFINITY},
               {NAN, 1.0f},  {1.0f, -2.0f},  {1e-38f, 1e-38f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rhw " << c.left << ", " << c.right);
    EXPECT_EQ(draw(c.left, c.right), plain);
  }
  ramp->Release();
}

}  // namespace
}  // namespace pelto::test
