// States the device stores but does not draw: a draw that meets one set to a
// value that changes the picture says so once on stderr; states at their
// defaults, or that the draw does not reach, say nothing.
#include <string>
#include <vector>

#include "d3d9/ffp_pipeline.h"
#include "d3d9/undeclared_states.h"
#include "tests/support/device_fixture.h"
#include "tests/support/float_bits.h"

namespace pelto::test {
namespace {

// Documented state numbers the viewer's <d3d9.h> does not declare.
constexpr auto Render(DWORD state) { return static_cast<D3DRENDERSTATETYPE>(state); }
// The constants keep the names of the numbers they are made from and differ only in type:
// SetRenderState takes the enum, and a plain DWORD does not convert to it.
constexpr auto kWrap0 = Render(d3d9::undeclared::kWrap0);
constexpr auto kPointSpriteEnable = Render(d3d9::undeclared::kPointSpriteEnable);
constexpr auto kPointScaleEnable = Render(d3d9::undeclared::kPointScaleEnable);
constexpr auto kSlopeScaleDepthBias = Render(d3d9::undeclared::kSlopeScaleDepthBias);
constexpr auto kSrgbWriteEnable = Render(d3d9::undeclared::kSrgbWriteEnable);
constexpr auto kDepthBias = Render(d3d9::undeclared::kDepthBias);

// One row of the table. The test calls set after its own set-up, then draws with type, so a row
// holds only what differs from the defaults. The set functions are lambdas without captures
// because the member is a plain function pointer.
struct Case {
  const char* name;
  void (*set)(IDirect3DDevice9* device);
  D3DPRIMITIVETYPE type;
  const char* said;  // part of the one line expected; nullptr: nothing
};

// googletest finds this by argument lookup and prints the row's name in a failure; without it the
// struct would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void Nothing(IDirect3DDevice9*) {}

// Most states come in pairs: a row where the value changes the picture, and one where something
// else keeps it from mattering, which must stay silent. When adding a state, add both, or a check
// that warns too eagerly goes unnoticed.
const Case kCases[] = {
    {"Defaults", Nothing, D3DPT_TRIANGLELIST, nullptr},
    {"DefaultPoints", Nothing, D3DPT_POINTLIST, nullptr},
    {"DepthBias", [](IDirect3DDevice9* d) { d->SetRenderState(kDepthBias, FloatBits(-0.001f)); },
     D3DPT_TRIANGLELIST, "depth bias"},
    {"SlopeScaleDepthBias",
     [](IDirect3DDevice9* d) { d->SetRenderState(kSlopeScaleDepthBias, FloatBits(2.0f)); },
     D3DPT_TRIANGLELIST, "depth bias"},
    {"DepthBiasWithoutDepthTest",
     [](IDirect3DDevice9* d) {
       // Float states travel through the DWORD parameter as their bit pattern, so the value goes
       // through FloatBits and not a numeric cast, which would lose the fraction.
       d->SetRenderState(kDepthBias, FloatBits(-0.001f));
       // With the depth test off no depth is compared, so the bias set above cannot change the
       // picture and no line is expected.
       d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
     },
     D3DPT_TRIANGLELIST, nullptr},
    {"MirrorOnce",
     [](IDirect3DDevice9* d) { d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRRORONCE); },
     D3DPT_TRIANGLELIST, "MIRRORONCE"},
    {"MirrorOnceOnAnUnusedSampler",
     [](IDirect3DDevice9* d) { d->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRRORONCE); },
     D3DPT_TRIANGLELIST, nullptr},
    {"LastPixelOfLines", Nothing, D3DPT_LINELIST, "last pixel"},
    {"LinesWithoutLastPixel",
     [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_LASTPIXEL, FALSE); }, D3DPT_LINESTRIP,
     nullptr},
    {"Premodulate",
     [](IDirect3DDevice9* d) { d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_PREMODULATE); },
     D3DPT_TRIANGLELIST, "drawn as MODULATE"},
    {"ColourOnlyOperationAsAlphaOperation",
     [](IDirect3DDevice9* d) {
       // This operation is defined for colour only; used for alpha it is expected to be reported
       // with the same words as PREMODULATE in the row before.
       d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATEALPHA_ADDCOLOR);
     },
     D3DPT_TRIANGLELIST, "drawn as MODULATE"},
    {"BumpMappingOnAStageAfterADisabledOne",
     [](IDirect3DDevice9* d) { d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP); },
     D3DPT_TRIANGLELIST, nullptr},
    {"ProjectedWithoutACount",
     [](IDirect3DDevice9* d) {
       // The projected flag alone leaves the count bits at zero, so nothing says which coordinate
       // is the divisor.
       d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_PROJECTED);
     },
     D3DPT_TRIANGLELIST, "D3DTTFF_PROJECTED"},
    {"ProjectedWithACount",
     [](IDirect3DDevice9* d) {
       // With a count of 3 the third coordinate is the divisor, so the projection is well defined
       // and must pass in silence.
       d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED);
     },
     D3DPT_TRIANGLELIST, nullptr},
    {"SrgbWrite", [](IDirect3DDevice9* d) { d->SetRenderState(kSrgbWriteEnable, TRUE); },
     D3DPT_TRIANGLELIST, "D3DRS_SRGBWRITEENABLE"},
    {"SrgbTexture", [](IDirect3DDevice9* d) { d->SetSamplerState(0, D3DSAMP_SRGBTEXTURE, TRUE); },
     D3DPT_TRIANGLELIST, "D3DSAMP_SRGBTEXTURE"},
    {"Anisotropic",
     [](IDirect3DDevice9* d) {
       // Both states are needed: the maximum anisotropy defaults to 1, and at 1 the filter is no
       // different from linear, which is what the next row checks by setting a filter alone.
       d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
       d->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 8);
     },
     D3DPT_TRIANGLELIST, "anisotropic"},
    {"AnisotropicOfOneIsLinear",
     [](IDirect3DDevice9* d) { d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC); },
     D3DPT_TRIANGLELIST, nullptr},
    {"Wrap0", [](IDirect3DDevice9* d) { d->SetRenderState(kWrap0, 1); }, D3DPT_TRIANGLELIST,
     "D3DRS_WRAP"},
    {"WrapOfAnotherCoordinateSet",
     [](IDirect3DDevice9* d) { d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(129), 1); },
     D3DPT_TRIANGLELIST, nullptr},
    {"PointSize", [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_POINTSIZE, FloatBits(4.0f)); },
     D3DPT_POINTLIST, "D3DRS_POINTSIZE"},
    {"PointSizeOnTriangles",
     [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_POINTSIZE, FloatBits(4.0f)); },
     D3DPT_TRIANGLELIST, nullptr},
    {"PointSprites", [](IDirect3DDevice9* d) { d->SetRenderState(kPointSpriteEnable, TRUE); },
     D3DPT_POINTLIST, "point sprites"},
    {"PointScale", [](IDirect3DDevice9* d) { d->SetRenderState(kPointScaleEnable, TRUE); },
     D3DPT_POINTLIST, "point scaling"},
    {"WBuffer", [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW); },
     D3DPT_TRIANGLELIST, "D3DZB_USEW"},
    {"StencilOnADepthBufferWithoutStencilBits",
     [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_STENCILENABLE, TRUE); }, D3DPT_TRIANGLELIST,
     "D3DFMT_D24S8"},
    {"SourceOnlyFactorAsDestination",
     [](IDirect3DDevice9* d) {
       // Blend factors are read only while blending is on, and it is off by default. The next row
       // leaves this line out and expects silence.
       d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
       d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_BOTHSRCALPHA);
     },
     D3DPT_TRIANGLELIST, "source-only blend factor"},
    {"SourceOnlyFactorAsDestinationWithoutBlending",
     [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_BOTHSRCALPHA); },
     D3DPT_TRIANGLELIST, nullptr},
    {"SourceOnlyFactorAsSourceSetsBoth",
     [](IDirect3DDevice9* d) {
       // BOTHSRCALPHA as the source factor chooses both factors and overrides the destination, so
       // the same value in DESTBLEND is never used and is not worth a line.
       d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
       d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_BOTHSRCALPHA);
       d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_BOTHSRCALPHA);
     },
     D3DPT_TRIANGLELIST, nullptr},
    {"StencilStatesWithTheTestOff",
     [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NEVER); },
     D3DPT_TRIANGLELIST, nullptr},
};

// The device and drawing helpers come from DeviceTest; the parameter interface adds GetParam,
// which TEST_P needs.
class UndrawnStateTest : public DeviceTest, public ::testing::WithParamInterface<Case> {};

// Draws the same primitives in two scenes with the row's state set and looks at everything printed
// meanwhile. The second scene is there to show a message that repeats.
TEST_P(UndrawnStateTest, ADrawMeetingItSaysSoOnceAndOnlyWhenItMatters) {
  const Case& c = GetParam();
  UsePixelSpace();
  UseUnlit();
  // Bound to stage 0 so that the rows that change sampler 0 or stage 0 affect the draw. This test
  // binds nothing to stage 1, which is why the row for sampler 1 expects silence.
  IDirect3DTexture9* texture =
      MakeTexture(2, 2, D3DFMT_X8R8G8B8, [](UINT, UINT) { return 0x00808080u; });
  ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
  // Comes after the helpers and the texture so that the row's state is the last one set.
  c.set(device_);

  const std::vector<Vertex> quad = Quad(0, 0, 16, 16, 10);
  // Each count uses exactly six vertices of the quad: 2 triangles x 3, 3 separate lines x 2, a
  // strip of 5 lines (5 + 1), or 6 points. A new primitive type needs its own count here, or it
  // falls through to 6.
  const UINT count = c.type == D3DPT_TRIANGLELIST ? 2
                     : c.type == D3DPT_LINELIST   ? 3
                     : c.type == D3DPT_LINESTRIP  ? 5
                                                  : 6;
  // Capture begins after the state is set, so only what the draws themselves print is judged.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->SetFVF(kVertexFvf);
    EXPECT_EQ(device_->DrawPrimitiveUP(c.type, count, quad.data(), sizeof(Vertex)), D3D_OK);
    device_->EndScene();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  if (c.said == nullptr) {
    EXPECT_EQ(said, "");
  } else {
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(said.rfind("pelto: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // The first newline must also be the last character, which rules out a second line. Empty
    // output would pass here, since npos equals 0 - 1 in size_t; the two checks above are what
    // demand a message.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line, once: " << said;
  }
  // A Direct3D 9 device holds a reference to a bound texture, so it is unbound first; Release then
  // gives up the test's own reference.
  device_->SetTexture(0, nullptr);
  texture->Release();
}

INSTANTIATE_TEST_SUITE_P(States, UndrawnStateTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           // Row names become part of the test names, so they must be unique and
                           // made of letters, digits or underscores.
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace pelto::test
