// The device's stored state: Direct3D's documented defaults, Set* answered
// by Get*, argument checks, and the scene brackets.
#include <cstring>

#include "tests/support/device_fixture.h"
#include "tests/support/float_bits.h"

namespace pelto::test {
namespace {

using StateTest = DeviceTest;

bool SameBytes(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

TEST_F(StateTest, StartsAtDirect3DsDefaults) {
  const struct {
    D3DRENDERSTATETYPE state;
    DWORD value;
  } render[] = {
      {D3DRS_ZENABLE, D3DZB_TRUE},  // the device has a depth buffer
      {D3DRS_ZWRITEENABLE, TRUE},
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
      {D3DRS_CULLMODE, D3DCULL_CCW},
      {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
      {D3DRS_FILLMODE, D3DFILL_SOLID},
      {D3DRS_SPECULARENABLE, FALSE},
      {D3DRS_LIGHTING, TRUE},
      {D3DRS_AMBIENT, 0},
      {D3DRS_ALPHATESTENABLE, FALSE},
      {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
      {D3DRS_ALPHABLENDENABLE, FALSE},
      {D3DRS_SRCBLEND, D3DBLEND_ONE},
      {D3DRS_DESTBLEND, D3DBLEND_ZERO},
      {D3DRS_BLENDOP, D3DBLENDOP_ADD},
      {D3DRS_FOGENABLE, FALSE},
      {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
      {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},
      {D3DRS_FOGSTART, FloatBits(0.0f)},
      {D3DRS_FOGEND, FloatBits(1.0f)},
      {D3DRS_FOGDENSITY, FloatBits(1.0f)},
      {D3DRS_RANGEFOGENABLE, FALSE},
      {D3DRS_NORMALIZENORMALS, FALSE},
      {D3DRS_COLORVERTEX, TRUE},
      {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
      {D3DRS_COLORWRITEENABLE, 0x0F},
      {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
      {D3DRS_STENCILENABLE, FALSE},
      {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
      {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
      {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
      {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
      {D3DRS_STENCILREF, 0},
      {D3DRS_STENCILMASK, 0xFFFFFFFF},
      {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF},
      {D3DRS_TWOSIDEDSTENCILMODE, FALSE},
      {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
      {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP},
      {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
      {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
  };
  for (const auto& r : render) {
    DWORD value = 0xDEADBEEF;
    ASSERT_EQ(device_->GetRenderState(r.state, &value), D3D_OK);
    EXPECT_EQ(value, r.value) << "render state " << r.state;
  }

  const struct {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
  } stages[] = {
      {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
      {0, D3DTSS_COLORARG2, D3DTA_CURRENT}, {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
      {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
      {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},  {3, D3DTSS_TEXCOORDINDEX, 3},
  };
  for (const auto& s : stages) {
    DWORD value = 0xDEADBEEF;
    ASSERT_EQ(device_->GetTextureStageState(s.stage, s.type, &value), D3D_OK);
    EXPECT_EQ(value, s.value) << "stage " << s.stage << " state " << s.type;
  }

  const struct {
    D3DSAMPLERSTATETYPE type;
    DWORD value;
  } sampler[] = {{D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP}, {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
                 {D3DSAMP_MAGFILTER, D3DTEXF_POINT},   {D3DSAMP_MINFILTER, D3DTEXF_POINT},
                 {D3DSAMP_MIPFILTER, D3DTEXF_NONE},    {D3DSAMP_MAXANISOTROPY, 1}};
  for (const auto& s : sampler) {
    DWORD value = 0xDEADBEEF;
    ASSERT_EQ(device_->GetSamplerState(0, s.type, &value), D3D_OK);
    EXPECT_EQ(value, s.value) << "sampler state " << s.type;
  }

  D3DVIEWPORT9 viewport{};
  ASSERT_EQ(device_->GetViewport(&viewport), D3D_OK);
  EXPECT_EQ(viewport.X, 0u);
  EXPECT_EQ(viewport.Y, 0u);
  EXPECT_EQ(viewport.Width, static_cast<DWORD>(kSize));
  EXPECT_EQ(viewport.Height, static_cast<DWORD>(kSize));
  EXPECT_EQ(viewport.MinZ, 0.0f);
  EXPECT_EQ(viewport.MaxZ, 1.0f);

  D3DMATRIX identity{};
  identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
  for (D3DTRANSFORMSTATETYPE t :
       {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_TEXTURE0, D3DTS_WORLDMATRIX(7)}) {
    D3DMATRIX m{};
    ASSERT_EQ(device_->GetTransform(t, &m), D3D_OK);
    EXPECT_TRUE(SameBytes(&m, &identity, sizeof m)) << "transform " << t;
  }
  DWORD fvf = 0xDEADBEEF;
  ASSERT_EQ(device_->GetFVF(&fvf), D3D_OK);
  EXPECT_EQ(fvf, 0u);
  D3DLIGHT9 light{};
  EXPECT_EQ(device_->GetLight(0, &light), D3DERR_INVALIDCALL);  // never set
  IDirect3DBaseTexture9* texture = reinterpret_cast<IDirect3DBaseTexture9*>(1);
  ASSERT_EQ(device_->GetTexture(0, &texture), D3D_OK);
  EXPECT_EQ(texture, nullptr);
}

TEST_F(StateTest, GetAnswersWhatSetStored) {
  ASSERT_EQ(device_->SetRenderState(D3DRS_FOGEND, FloatBits(15.0f)), D3D_OK);
  ASSERT_EQ(device_->SetRenderState(D3DRS_AMBIENT, 0x00606060), D3D_OK);
  ASSERT_EQ(device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
  ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
  ASSERT_EQ(device_->SetFVF(0x112), D3D_OK);
  DWORD value = 0;
  device_->GetRenderState(D3DRS_FOGEND, &value);
  EXPECT_EQ(value, FloatBits(15.0f));
  device_->GetRenderState(D3DRS_AMBIENT, &value);
  EXPECT_EQ(value, 0x00606060u);
  device_->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_CLAMP));
  device_->GetTextureStageState(0, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_SELECTARG1));
  device_->GetFVF(&value);
  EXPECT_EQ(value, 0x112u);

  D3DMATRIX m{};
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = static_cast<float>(i) + 0.5f;
  for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) {
    ASSERT_EQ(device_->SetTransform(t, &m), D3D_OK);
    D3DMATRIX got{};
    ASSERT_EQ(device_->GetTransform(t, &got), D3D_OK);
    EXPECT_TRUE(SameBytes(&got, &m, sizeof m)) << "transform " << t;
  }

  D3DMATERIAL9 material{};
  material.Diffuse = {1, 0.5f, 0.25f, 1};
  material.Power = 7;
  ASSERT_EQ(device_->SetMaterial(&material), D3D_OK);
  D3DMATERIAL9 got_material{};
  ASSERT_EQ(device_->GetMaterial(&got_material), D3D_OK);
  EXPECT_TRUE(SameBytes(&got_material, &material, sizeof material));

  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {0.6f, 0.6f, 0.6f, 0};
  light.Direction = {-0.5773503f, -0.5773503f, 0.5773503f};
  light.Range = 1000;
  ASSERT_EQ(device_->SetLight(3, &light), D3D_OK);
  ASSERT_EQ(device_->LightEnable(3, TRUE), D3D_OK);
  D3DLIGHT9 got_light{};
  ASSERT_EQ(device_->GetLight(3, &got_light), D3D_OK);
  EXPECT_TRUE(SameBytes(&got_light, &light, sizeof light));
  BOOL enabled = FALSE;
  ASSERT_EQ(device_->GetLightEnable(3, &enabled), D3D_OK);
  EXPECT_NE(enabled, FALSE);

  const D3DVIEWPORT9 viewport{2, 3, 10, 9, 0.25f, 0.75f};
  ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
  D3DVIEWPORT9 got_viewport{};
  ASSERT_EQ(device_->GetViewport(&got_viewport), D3D_OK);
  EXPECT_TRUE(SameBytes(&got_viewport, &viewport, sizeof viewport));
}

TEST_F(StateTest, EnablingALightNeverSetCreatesTheDocumentedDefaultLight) {
  ASSERT_EQ(device_->LightEnable(5, TRUE), D3D_OK);
  D3DLIGHT9 light{};
  ASSERT_EQ(device_->GetLight(5, &light), D3D_OK);
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(light.Diffuse.r, 1.0f);
  EXPECT_EQ(light.Diffuse.a, 0.0f);
  EXPECT_EQ(light.Direction.z, 1.0f);
  EXPECT_EQ(light.Range, 0.0f);
  ASSERT_EQ(device_->LightEnable(5, FALSE), D3D_OK);
  BOOL enabled = TRUE;
  ASSERT_EQ(device_->GetLightEnable(5, &enabled), D3D_OK);
  EXPECT_EQ(enabled, FALSE);
}

TEST_F(StateTest, BadArgumentsAreInvalidCalls) {
  D3DMATRIX m{};
  D3DLIGHT9 light{};
  D3DVIEWPORT9 viewport{};
  DWORD value = 0;
  EXPECT_EQ(device_->SetTransform(D3DTS_VIEW, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(9), &m), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetMaterial(nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetLight(0, nullptr), D3DERR_INVALIDCALL);
  light.Type = D3DLIGHT_DIRECTIONAL;  // with no direction
  EXPECT_EQ(device_->SetLight(0, &light), D3DERR_INVALIDCALL);
  light.Type = static_cast<D3DLIGHTTYPE>(7);
  light.Direction = {0, 0, 1};
  EXPECT_EQ(device_->SetLight(0, &light), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->GetLightEnable(42, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->GetRenderState(static_cast<D3DRENDERSTATETYPE>(4096), &value),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetSamplerState(16, D3DSAMP_ADDRESSU, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetTexture(99, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetViewport(nullptr), D3DERR_INVALIDCALL);
  viewport = {8, 8, 9, 4, 0, 1};  // reaches past the back buffer
  EXPECT_EQ(device_->SetViewport(&viewport), D3DERR_INVALIDCALL);
  viewport = {0, 0, 4, 4, 0, 2};  // depth beyond 0..1
  EXPECT_EQ(device_->SetViewport(&viewport), D3DERR_INVALIDCALL);

  const D3DRECT rect{0, 0, 4, 4};
  EXPECT_EQ(device_->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->Clear(0, &rect, D3DCLEAR_TARGET, 0, 1, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->Clear(0, nullptr, 0, 0, 1, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 2.0f, 0), D3DERR_INVALIDCALL);
}

TEST_F(StateTest, SceneBracketsFollowDirect3DsRules) {
  const std::vector<Vertex> triangle = {
      {0, 0, 0, 0, 0, -1, 0, 0}, {1, 0, 0, 0, 0, -1, 0, 0}, {0, 1, 0, 0, 0, -1, 0, 0}};
  device_->SetFVF(kVertexFvf);
  EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);  // no scene begun
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle.data(), sizeof(Vertex)),
            D3DERR_INVALIDCALL);  // drawing outside a scene
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);  // nested
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle.data(), sizeof(Vertex)),
            D3D_OK);
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->BeginScene(), D3D_OK);  // a new scene after the last ended
  EXPECT_EQ(device_->EndScene(), D3D_OK);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(StateTest, QueryInterfaceAnswersIUnknownAndIDirect3DDevice9Only) {
  for (const IID* iid : {&IID_IUnknown, &IID_IDirect3DDevice9}) {
    void* out = nullptr;
    ASSERT_EQ(device_->QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(device_));
    EXPECT_EQ(device_->Release(), 1u);  // the answer carried a reference
  }
  for (const IID* iid : {&IID_IDirect3D9, &IID_IDirect3DTexture9}) {
    void* out = device_;
    EXPECT_EQ(device_->QueryInterface(*iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
}

}  // namespace
}  // namespace pelto::test
