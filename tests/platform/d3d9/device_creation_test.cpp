// Direct3DCreate9 and CreateDevice on a window of the headless window system.
#include <cstdint>
#include <string>
#include <vector>

#include "d3d9/device_factory.h"
#include "tests/support/device_fixture.h"
#include "tests/support/test_window.h"

namespace pelto::test {
namespace {

class CreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd_ = OpenTestWindow("PeltoDeviceCreationTest");
    ASSERT_NE(hwnd_, nullptr);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    params_.Windowed = TRUE;
    params_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params_.EnableAutoDepthStencil = TRUE;
    params_.AutoDepthStencilFormat = D3DFMT_D16;
  }
  void TearDown() override {
    if (d3d_ != nullptr) {
      EXPECT_EQ(d3d_->Release(), 0u);
    }
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  }
  HRESULT Create(D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device,
                 DWORD flags = D3DCREATE_SOFTWARE_VERTEXPROCESSING) {
    return d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd_, flags, params, device);
  }

  HWND hwnd_ = nullptr;
  IDirect3D9* d3d_ = nullptr;
  D3DPRESENT_PARAMETERS params_{};
};

TEST(Direct3DCreate9Test, TheSdkVersionsOfThisHeaderAndTheCurrentSdkAreAccepted) {
  for (UINT version : {30u, 33u, 0x80000020u}) {
    EXPECT_EQ(Direct3DCreate9(version), nullptr) << version;
  }
  for (UINT version : {31u, 32u}) {
    IDirect3D9* d3d = Direct3DCreate9(version);
    ASSERT_NE(d3d, nullptr) << version;
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    EXPECT_EQ(d3d->Release(), 0u);
  }
}

TEST(Direct3DCreate9Test, QueryInterfaceAnswersIUnknownAndIDirect3D9Only) {
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  for (const IID* iid : {&IID_IUnknown, &IID_IDirect3D9}) {
    void* out = nullptr;
    ASSERT_EQ(d3d->QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(d3d));
    EXPECT_EQ(d3d->Release(), 1u);
  }
  void* out = d3d;
  EXPECT_EQ(d3d->QueryInterface(IID_IDirect3DDevice9, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(d3d->Release(), 0u);
}

TEST_F(CreationTest, ZeroSizeTakesTheClientAreaAndTheDeviceHoldsItsDirect3D) {
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(Create(&params_, &device), D3D_OK);
  ASSERT_NE(device, nullptr);
  RECT client{};
  ASSERT_TRUE(GetClientRect(hwnd_, &client));
  D3DVIEWPORT9 viewport{};
  ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
  EXPECT_EQ(viewport.Width, static_cast<DWORD>(client.right - client.left));
  EXPECT_EQ(viewport.Height, static_cast<DWORD>(client.bottom - client.top));
  EXPECT_EQ(params_.BackBufferWidth, viewport.Width);  // written back, as Direct3D does

  IDirect3D9* owner = nullptr;
  ASSERT_EQ(device->GetDirect3D(&owner), D3D_OK);
  EXPECT_EQ(owner, d3d_);
  owner->Release();
  // The device keeps its Direct3D object alive: releasing ours first is fine.
  EXPECT_EQ(d3d_->Release(), 1u);
  d3d_ = nullptr;
  EXPECT_EQ(device->Release(), 0u);
}

TEST_F(CreationTest, TheBehaviourAndIntervalTheCapsOfferAreAccepted) {
  // The caps claim hardware vertex processing, a pure device and one
  // present a refresh; a device asking for all three is made and draws.
  D3DCAPS9 caps{};
  ASSERT_EQ(d3d_->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
  ASSERT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  ASSERT_TRUE(caps.DevCaps & D3DDEVCAPS_PUREDEVICE);
  ASSERT_TRUE(caps.PresentationIntervals & D3DPRESENT_INTERVAL_ONE);
  D3DPRESENT_PARAMETERS params = params_;
  params.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(Create(&params, &device, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE),
            D3D_OK);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(platform::ReadBackBufferRgb(device, &rgb, &width, &height));
  ASSERT_FALSE(rgb.empty());
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[1], 255);
  EXPECT_EQ(device->Release(), 0u);
}

TEST_F(CreationTest, BadRequestsFailWithNoDeviceAndOneLineSayingWhy) {
  struct Case {
    const char* what;
    void (*change)(D3DPRESENT_PARAMETERS*, D3DDEVTYPE*, DWORD*, HWND*);
    HRESULT expected;
  };
  const Case cases[] = {
      {"full screen",
       [](D3DPRESENT_PARAMETERS* p, D3DDEVTYPE*, DWORD*, HWND*) { p->Windowed = FALSE; },
       D3DERR_INVALIDCALL},
      {"reference device",
       [](D3DPRESENT_PARAMETERS*, D3DDEVTYPE* t, DWORD*, HWND*) { *t = D3DDEVTYPE_REF; },
       D3DERR_NOTAVAILABLE},
      {"no vertex processing", [](D3DPRESENT_PARAMETERS*, D3DDEVTYPE*, DWORD* f, HWND*) { *f = 0; },
       D3DERR_INVALIDCALL},
      {"no window", [](D3DPRESENT_PARAMETERS*, D3DDEVTYPE*, DWORD*, HWND* w) { *w = nullptr; },
       D3DERR_INVALIDCALL},
      {"1-bit stencil",
       [](D3DPRESENT_PARAMETERS* p, D3DDEVTYPE*, DWORD*, HWND*) {
         p->AutoDepthStencilFormat = D3DFMT_D15S1;
       },
       D3DERR_INVALIDCALL},
      {"4-bit stencil",
       [](D3DPRESENT_PARAMETERS* p, D3DDEVTYPE*, DWORD*, HWND*) {
         p->AutoDepthStencilFormat = D3DFMT_D24X4S4;
       },
       D3DERR_INVALIDCALL},
      {"lockable depth",
       [](D3DPRESENT_PARAMETERS* p, D3DDEVTYPE*, DWORD*, HWND*) {
         p->AutoDepthStencilFormat = D3DFMT_D16_LOCKABLE;
       },
       D3DERR_INVALIDCALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    D3DPRESENT_PARAMETERS params = params_;
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    DWORD flags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    HWND window = hwnd_;
    c.change(&params, &type, &flags, &window);
    IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, type, window, flags, &params, &device),
              c.expected);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(device, nullptr);
    if (std::string(c.what) == "no window") {
      // The window system reports a window it could not make; no second line.
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_EQ(said.rfind("pelto: ", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  }
  IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(1);
  EXPECT_EQ(Create(nullptr, &device), D3DERR_INVALIDCALL);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(Create(&params_, nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace pelto::test
