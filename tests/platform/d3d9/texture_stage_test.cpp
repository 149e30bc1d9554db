// The texture stages: each operation, argument and modifier, several stages
// in a row, TEMP and RESULTARG, and which coordinate set each stage reads.
// Every expected colour is worked out by hand from Direct3D's documented
// formulas, in 0..255 units (x * y means x * y / 255), and read back as
// pixels.
#include <d3d9.h>

#include <vector>

#include "tests/support/device_fixture.h"

namespace pelto::test {
namespace {

// Position, both vertex colours and two coordinate sets.
struct StageVertex {
  float x, y, z;
  DWORD diffuse;
  DWORD specular;
  float u0, v0;
  float u1, v1;
};
constexpr DWORD kStageVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;

// The inputs every row reads.
constexpr DWORD kDiffuse = 0x804080C0;   // D = (64, 128, 192), alpha 128
constexpr DWORD kSpecular = 0x00303030;  // S = (48, 48, 48)
constexpr DWORD kTexel0 = 0x40C08040;    // T0 = (192, 128, 64), alpha 64
constexpr DWORD kTexel1 = 0xC0FF4080;    // T1 = (255, 64, 128), alpha 192
constexpr DWORD kFactor = 0xC0204060;    // F = (32, 64, 96), alpha 192
constexpr DWORD kConstant = 0xFF102030;  // stage 0's constant C = (16, 32, 48)

// What one stage is set to; unnamed alpha passes the current alpha on.
struct Stage {
  DWORD color_op;
  DWORD color_arg1 = D3DTA_TEXTURE;
  DWORD color_arg2 = D3DTA_CURRENT;
  DWORD color_arg0 = D3DTA_CURRENT;
  DWORD alpha_op = D3DTOP_SELECTARG1;
  DWORD alpha_arg1 = D3DTA_CURRENT;
  DWORD alpha_arg2 = D3DTA_CURRENT;
  DWORD alpha_arg0 = D3DTA_CURRENT;
  DWORD result = D3DTA_CURRENT;
};

Stage Color(DWORD op, DWORD arg1, DWORD arg2 = D3DTA_CURRENT, DWORD arg0 = D3DTA_CURRENT) {
  Stage s;
  s.color_op = op;
  s.color_arg1 = arg1;
  s.color_arg2 = arg2;
  s.color_arg0 = arg0;
  return s;
}

Stage WithAlpha(Stage s, DWORD op, DWORD arg1, DWORD arg2 = D3DTA_CURRENT,
                DWORD arg0 = D3DTA_CURRENT) {
  s.alpha_op = op;
  s.alpha_arg1 = arg1;
  s.alpha_arg2 = arg2;
  s.alpha_arg0 = arg0;
  return s;
}

Stage ToTemp(Stage s) {
  s.result = D3DTA_TEMP;
  return s;
}

// A last stage that shows the current alpha as grey.
const Stage kShowAlpha = Color(D3DTOP_SELECTARG1, D3DTA_CURRENT | D3DTA_ALPHAREPLICATE);

constexpr DWORD T = D3DTA_TEXTURE;
constexpr DWORD D = D3DTA_DIFFUSE;
constexpr DWORD F = D3DTA_TFACTOR;
constexpr DWORD kCur = D3DTA_CURRENT;

struct Row {
  const char* what;
  std::vector<Stage> stages;  // stage 0 samples T0, stage 1 samples T1
  Rgb expected;
  int tolerance = 2;
};

// The table: one row a case.
const Row kRows[] = {
    // Colour operations of stage 0 (argument 1 the texture T0).
    {"MODULATE T0*D", {Color(D3DTOP_MODULATE, T, D)}, {48, 64, 48}},
    {"MODULATE2X 2*T0*D", {Color(D3DTOP_MODULATE2X, T, D)}, {96, 128, 96}},
    {"MODULATE4X 4*T0*D, green saturated", {Color(D3DTOP_MODULATE4X, T, D)}, {193, 255, 193}, 4},
    {"ADD T0+F", {Color(D3DTOP_ADD, T, F)}, {224, 192, 160}},
    {"ADDSIGNED T0+F-127.5", {Color(D3DTOP_ADDSIGNED, T, F)}, {97, 65, 33}},
    {"ADDSIGNED2X 2*(T0+F-127.5)", {Color(D3DTOP_ADDSIGNED2X, T, F)}, {193, 129, 65}},
    {"SUBTRACT T0-D, negative to 0", {Color(D3DTOP_SUBTRACT, T, D)}, {128, 0, 0}},
    {"ADDSMOOTH T0+D-T0*D", {Color(D3DTOP_ADDSMOOTH, T, D)}, {208, 192, 208}},
    {"SELECTARG1 T0", {Color(D3DTOP_SELECTARG1, T, D)}, {192, 128, 64}},
    {"SELECTARG2 D", {Color(D3DTOP_SELECTARG2, T, D)}, {64, 128, 192}},
    {"BLENDDIFFUSEALPHA T0*Da+F*(1-Da), Da 128",
     {Color(D3DTOP_BLENDDIFFUSEALPHA, T, F)},
     {112, 96, 80}},
    {"BLENDTEXTUREALPHA T0*Ta+D*(1-Ta), Ta 64",
     {Color(D3DTOP_BLENDTEXTUREALPHA, T, D)},
     {96, 128, 160}},
    {"BLENDFACTORALPHA T0*Fa+D*(1-Fa), Fa 192",
     {Color(D3DTOP_BLENDFACTORALPHA, T, D)},
     {160, 128, 96}},
    {"BLENDTEXTUREALPHAPM T0+D*(1-Ta)", {Color(D3DTOP_BLENDTEXTUREALPHAPM, T, D)}, {240, 224, 208}},
    {"MODULATEALPHA_ADDCOLOR T0+Ta*D",
     {Color(D3DTOP_MODULATEALPHA_ADDCOLOR, T, D)},
     {208, 160, 112}},
    {"MODULATECOLOR_ADDALPHA T0*D+Ta",
     {Color(D3DTOP_MODULATECOLOR_ADDALPHA, T, D)},
     {112, 128, 112}},
    {"MODULATEINVALPHA_ADDCOLOR (1-Ta)*F+T0",
     {Color(D3DTOP_MODULATEINVALPHA_ADDCOLOR, T, F)},
     {216, 176, 136}},
    {"MODULATEINVCOLOR_ADDALPHA (1-T0)*D+Ta",
     {Color(D3DTOP_MODULATEINVCOLOR_ADDALPHA, T, D)},
     {80, 128, 208}},
    {"DOTPRODUCT3 of T0 with itself: 4*sum((T0-0.5)^2)",
     {Color(D3DTOP_DOTPRODUCT3, T, T)},
     {129, 129, 129}},
    {"DOTPRODUCT3 goes to alpha too",
     {Color(D3DTOP_DOTPRODUCT3, T, T), kShowAlpha},
     {129, 129, 129}},
    {"MULTIPLYADD S+T0*D", {Color(D3DTOP_MULTIPLYADD, T, D, D3DTA_SPECULAR)}, {96, 112, 96}},
    {"LERP F*T0+(1-F)*D", {Color(D3DTOP_LERP, T, D, F)}, {80, 128, 144}},
    // Arguments and their modifiers.
    {"COMPLEMENT 1-T0", {Color(D3DTOP_SELECTARG1, T | D3DTA_COMPLEMENT)}, {63, 127, 191}},
    {"ALPHAREPLICATE Ta", {Color(D3DTOP_SELECTARG1, T | D3DTA_ALPHAREPLICATE)}, {64, 64, 64}},
    {"COMPLEMENT and ALPHAREPLICATE 1-Ta",
     {Color(D3DTOP_SELECTARG1, T | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)},
     {191, 191, 191}},
    {"TFACTOR", {Color(D3DTOP_SELECTARG1, F)}, {32, 64, 96}},
    {"SPECULAR", {Color(D3DTOP_SELECTARG1, D3DTA_SPECULAR)}, {48, 48, 48}},
    {"CONSTANT of the stage", {Color(D3DTOP_SELECTARG1, D3DTA_CONSTANT)}, {16, 32, 48}},
    {"CURRENT in stage 0 is the diffuse", {Color(D3DTOP_SELECTARG1, kCur)}, {64, 128, 192}},
    {"TEMP starts at 0", {Color(D3DTOP_SELECTARG1, D3DTA_TEMP)}, {0, 0, 0}},
    // Alpha operations, shown as grey by a second stage.
    {"alpha MODULATE Ta*Da",
     {WithAlpha(Color(D3DTOP_SELECTARG1, T), D3DTOP_MODULATE, T, D), kShowAlpha},
     {32, 32, 32}},
    {"alpha SUBTRACT Fa-Ta",
     {WithAlpha(Color(D3DTOP_SELECTARG1, T), D3DTOP_SUBTRACT, F, T), kShowAlpha},
     {128, 128, 128}},
    {"alpha SELECTARG2 Da",
     {WithAlpha(Color(D3DTOP_SELECTARG1, T), D3DTOP_SELECTARG2, T, D), kShowAlpha},
     {128, 128, 128}},
    {"alpha LERP Ta*Fa+(1-Ta)*Da",
     {WithAlpha(Color(D3DTOP_SELECTARG1, T), D3DTOP_LERP, F, D, T), kShowAlpha},
     {144, 144, 144}},
    // Two stages.
    {"stage 1 MODULATE T1*CURRENT(T0)",
     {Color(D3DTOP_SELECTARG1, T), Color(D3DTOP_MODULATE, T, kCur)},
     {192, 32, 32}},
    {"stage 1 ADD T1+CURRENT(T0*D)",
     {Color(D3DTOP_MODULATE, T, D), Color(D3DTOP_ADD, T, kCur)},
     {255, 128, 176}},
    {"stage 1 BLENDCURRENTALPHA T1*Ta+T0*(1-Ta): the current alpha is stage 0's",
     {WithAlpha(Color(D3DTOP_SELECTARG1, T), D3DTOP_SELECTARG1, T),
      Color(D3DTOP_BLENDCURRENTALPHA, T, kCur)},
     {208, 112, 80}},
    {"RESULTARG TEMP: stage 1 reads T1-TEMP(T0)",
     {ToTemp(Color(D3DTOP_SELECTARG1, T)), Color(D3DTOP_SUBTRACT, T, D3DTA_TEMP)},
     {63, 0, 64}},
    {"RESULTARG TEMP leaves CURRENT the diffuse",
     {ToTemp(Color(D3DTOP_SELECTARG1, T)), Color(D3DTOP_SELECTARG1, kCur)},
     {64, 128, 192}},
    {"a disabled stage ends the pipeline",
     {Color(D3DTOP_SELECTARG1, T), Color(D3DTOP_DISABLE, T), Color(D3DTOP_SELECTARG1, F)},
     {192, 128, 64}},
    {"stage 2 after two others",
     {Color(D3DTOP_SELECTARG1, T), Color(D3DTOP_MODULATE, T, kCur), Color(D3DTOP_ADD, F, kCur)},
     {224, 96, 128}},
};

class TextureStageTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    UsePixelSpace();
    UseUnlit();
  }

  void TearDown() override {
    if (device_ != nullptr) {
      for (DWORD i = 0; i < 8; ++i) device_->SetTexture(i, nullptr);
    }
    for (IDirect3DTexture9* t : textures_) t->Release();
    DeviceTest::TearDown();
  }

  IDirect3DTexture9* Texture(UINT width, DWORD left, DWORD right) {
    IDirect3DTexture9* t =
        MakeTexture(width, 1, D3DFMT_A8R8G8B8, [&](UINT x, UINT) { return x == 0 ? left : right; });
    textures_.push_back(t);
    return t;
  }

  // Sets the stages as `stages` says, disables the one after, and draws a
  // quad whose set 0 u runs as `u0` and set 1 as `u1` everywhere.
  HRESULT DrawStages(const std::vector<Stage>& stages, float u0 = 0.5f, float u1 = 0.5f) {
    for (std::size_t i = 0; i <= stages.size() && i < 8; ++i) {
      const auto n = static_cast<DWORD>(i);
      if (i == stages.size()) {
        device_->SetTextureStageState(n, D3DTSS_COLOROP, D3DTOP_DISABLE);
        break;
      }
      const Stage& s = stages[i];
      device_->SetTextureStageState(n, D3DTSS_COLOROP, s.color_op);
      device_->SetTextureStageState(n, D3DTSS_COLORARG1, s.color_arg1);
      device_->SetTextureStageState(n, D3DTSS_COLORARG2, s.color_arg2);
      device_->SetTextureStageState(n, D3DTSS_COLORARG0, s.color_arg0);
      device_->SetTextureStageState(n, D3DTSS_ALPHAOP, s.alpha_op);
      device_->SetTextureStageState(n, D3DTSS_ALPHAARG1, s.alpha_arg1);
      device_->SetTextureStageState(n, D3DTSS_ALPHAARG2, s.alpha_arg2);
      device_->SetTextureStageState(n, D3DTSS_ALPHAARG0, s.alpha_arg0);
      device_->SetTextureStageState(n, D3DTSS_RESULTARG, s.result);
    }
    const StageVertex tl{0, 0, 10, kDiffuse, kSpecular, u0, 0.5f, u1, 0.5f};
    StageVertex tr = tl, bl = tl, br = tl;
    tr.x = br.x = 16;
    bl.y = br.y = 16;
    const StageVertex quad[] = {tl, tr, bl, bl, tr, br};
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    device_->SetFVF(kStageVertexFvf);
    const HRESULT hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(StageVertex));
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    return hr;
  }

  std::vector<IDirect3DTexture9*> textures_;
};

TEST_F(TextureStageTest, EachRowOfTheOperationTableGivesItsWorkedOutColour) {
  device_->SetTexture(0, Texture(1, kTexel0, kTexel0));
  device_->SetTexture(1, Texture(1, kTexel1, kTexel1));
  device_->SetRenderState(D3DRS_TEXTUREFACTOR, kFactor);
  device_->SetTextureStageState(0, D3DTSS_CONSTANT, kConstant);
  device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    ClearTo(0xFF000000u);
    testing::internal::CaptureStderr();
    ASSERT_EQ(DrawStages(row.stages), D3D_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "every row is drawn as documented";
    EXPECT_TRUE(Near(At(8, 8), row.expected.r, row.expected.g, row.expected.b, row.tolerance));
  }
}

// TEXCOORDINDEX picks the set a stage reads: set 0 reads the left texel,
// set 1 the right one, whichever stage reads them.
TEST_F(TextureStageTest, TexcoordIndexPicksTheSetEachStageReads) {
  constexpr DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
  device_->SetTexture(0, Texture(2, kRed, kGreen));
  device_->SetTexture(1, Texture(2, kBlue, 0xFFFFFFFF));
  struct Case {
    DWORD index0, index1;
    Rgb expected;  // stage 0's texel + stage 1's
  };
  const Case cases[] = {
      {0, 1, {255, 255, 255}},  // red + white
      {1, 0, {0, 255, 255}},    // green + blue
      {1, 1, {255, 255, 255}},  // green + white
      {0, 0, {255, 0, 255}},    // red + blue
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sets " << c.index0 << ", " << c.index1);
    device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, c.index0);
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, c.index1);
    ClearTo(0xFF000000u);
    ASSERT_EQ(DrawStages({Color(D3DTOP_SELECTARG1, T), Color(D3DTOP_ADD, T, kCur)}, 0.25f, 0.75f),
              D3D_OK);
    EXPECT_EQ(At(8, 8), c.expected);
  }
}

// Each stage samples with its own sampler state: stage 1 clamps where stage
// 0 wraps, and filters linearly where stage 0 takes the nearest texel.
TEST_F(TextureStageTest, EachStageSamplesWithItsOwnSamplerState) {
  device_->SetTexture(0, Texture(2, 0xFFFF0000, 0xFF000000));
  device_->SetTexture(1, Texture(2, 0xFF0000FF, 0xFF000000));
  device_->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  // u 1.25: wrapped, 0.25 (the left texel, red); clamped, the right one (black).
  ASSERT_EQ(DrawStages({Color(D3DTOP_SELECTARG1, T), Color(D3DTOP_ADD, T, kCur)}, 1.25f, 1.25f),
            D3D_OK);
  EXPECT_EQ(At(8, 8), (Rgb{255, 0, 0}));
  // u 0.5 lies between the texels: stage 1 linear gives half blue.
  device_->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device_->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  ASSERT_EQ(DrawStages({Color(D3DTOP_SELECTARG1, T), Color(D3DTOP_ADD, T, kCur)}, 0.25f, 0.5f),
            D3D_OK);
  EXPECT_TRUE(Near(At(8, 8), 255, 0, 127.5, 2));
}

}  // namespace
}  // namespace pelto::test
