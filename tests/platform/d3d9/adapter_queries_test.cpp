// The Direct3D object's answers about its adapter, each checked against a
// table, and against what CreateDevice and CreateTexture then do: a format
// the queries accept can be made, one they refuse cannot.
#include <cstring>
#include <string>

#include "d3d9/device_factory.h"
#include "tests/support/device_fixture.h"

namespace pelto::test {
namespace {

// Each test puts questions to a fresh IDirect3D9 object and compares the HRESULT with a table row,
// with another query's answer or with the outcome of really creating a device. SetUp makes the
// object and TearDown gives back its one reference, so tests share no state and can run in any
// order. Nearly every table holds accepted rows beside refused ones that differ in little, so a
// failure points at the argument that decided the answer.
class AdapterQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    // A fatal failure here keeps the test body from running, so the bodies use d3d_ without
    // checking it.
    ASSERT_NE(d3d_, nullptr);
  }
  // Release returns the references left: 0 shows that no query kept one of its own.
  void TearDown() override { EXPECT_EQ(d3d_->Release(), 0u); }

  IDirect3D9* d3d_ = nullptr;
};

// This is an adapter number, despite the name; the device type goes in separately as
// D3DDEVTYPE_HAL.
constexpr UINT kHal = D3DADAPTER_DEFAULT;

// The same format can be accepted or refused depending on usage and type: A8R8G8B8 is D3D_OK as a
// plain texture, but not as a render target or a cube texture.
TEST_F(AdapterQueriesTest, CheckDeviceFormatAnswersForWhatTheDeviceCanMake) {
  struct Case {
    const char* what;
    // The D3DUSAGE_QUERY_ bits ask about an ability of the format; the other bits say how the
    // resource would be made.
    DWORD usage;
    D3DRESOURCETYPE type;
    D3DFORMAT format;
    HRESULT expected;
  };
  const Case cases[] = {
      {"A8R8G8B8 texture", 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
      {"X8R8G8B8 texture", 0, D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8, D3D_OK},
      {"dynamic texture", D3DUSAGE_DYNAMIC, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
      {"mipmaps made for it", D3DUSAGE_AUTOGENMIPMAP, D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8, D3D_OK},
      {"filtered past point", D3DUSAGE_QUERY_FILTER, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
      {"wrapped and mipmapped", D3DUSAGE_QUERY_WRAPANDMIP, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8,
       D3D_OK},
      {"sRGB reads", D3DUSAGE_QUERY_SRGBREAD, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8,
       D3DERR_NOTAVAILABLE},
      {"vertex texture", D3DUSAGE_QUERY_VERTEXTEXTURE, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8,
       D3DERR_NOTAVAILABLE},
      {"render target texture", D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8,
       D3DERR_NOTAVAILABLE},
      {"R5G6B5 texture", 0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, D3DERR_NOTAVAILABLE},
      {"L8 texture", 0, D3DRTYPE_TEXTURE, D3DFMT_L8, D3DERR_NOTAVAILABLE},
      {"cube texture", 0, D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
      {"D16", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3D_OK},
      {"D24X8", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24X8, D3D_OK},
      {"D24S8", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3D_OK},
      {"D32", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D32, D3DERR_NOTAVAILABLE},
      {"D15S1", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D15S1, D3DERR_NOTAVAILABLE},
      {"D24X4S4", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24X4S4, D3DERR_NOTAVAILABLE},
      {"D16_LOCKABLE", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16_LOCKABLE,
       D3DERR_NOTAVAILABLE},
      {"D24FS8", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24FS8, D3DERR_NOTAVAILABLE},
      {"a colour format as depth", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8,
       D3DERR_NOTAVAILABLE},
      {"a render target surface", D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8,
       D3DERR_NOTAVAILABLE},
  };
  for (const Case& c : cases) {
    // Every row fails at the same source line, so the trace is what tells which row it was.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(
        d3d_->CheckDeviceFormat(kHal, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.usage, c.type, c.format),
        c.expected);
  }
  // The desktop is X8R8G8B8: other adapter formats have nothing.
  EXPECT_EQ(d3d_->CheckDeviceFormat(kHal, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE,
                                    D3DFMT_A8R8G8B8),
            D3DERR_NOTAVAILABLE);
}

// This loop only checks that the answers agree with each other and with device creation. Which
// formats are accepted is fixed by the table in the test above: D16, D24X8 and D24S8.
TEST_F(AdapterQueriesTest, EveryDepthFormatIsMadeExactlyWhenTheQueriesAcceptIt) {
  for (const D3DFORMAT format :
       {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32, D3DFMT_D15S1, D3DFMT_D24X4S4,
        D3DFMT_D16_LOCKABLE, D3DFMT_D32F_LOCKABLE, D3DFMT_D24FS8, D3DFMT_X8R8G8B8}) {
    SCOPED_TRACE(format);
    const HRESULT match = d3d_->CheckDepthStencilMatch(kHal, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                                       D3DFMT_X8R8G8B8, format);
    EXPECT_EQ(d3d_->CheckDeviceFormat(kHal, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_SURFACE, format),
              match);
    // Alpha in the back buffer must not change the answer, so A8R8G8B8 is held to the result for
    // X8R8G8B8.
    EXPECT_EQ(d3d_->CheckDepthStencilMatch(kHal, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8,
                                           format),
              match);
    std::string error;
    // Creation takes ownership of the surface, so each format needs a new one, of the same 4 by 4
    // size passed below.
    auto surface = platform::CreateSurfacelessGlSurface(4, 4, &error);
    ASSERT_NE(surface, nullptr) << error;
    IDirect3DDevice9* device = nullptr;
    // Only one capture may be open at a time. Keep fatal assertions out from here to
    // GetCapturedStderr, since an early return would leave it open.
    testing::internal::CaptureStderr();
    const HRESULT made = platform::CreateDeviceOnSurface(
        std::move(surface), WindowedParams(D3DFMT_X8R8G8B8, format), 4, 4, &device);
    const std::string said = testing::internal::GetCapturedStderr();
    if (match == D3D_OK) {
      EXPECT_EQ(made, D3D_OK) << said;
      EXPECT_EQ(said, "");
      // The check on the result doesn't stop the test, so device may still be null here.
      if (device != nullptr) {
        EXPECT_EQ(device->Release(), 0u);
      }
    } else {
      // The two refusals use different codes: a query says not available, while creation calls the
      // request invalid.
      EXPECT_EQ(match, D3DERR_NOTAVAILABLE);
      EXPECT_EQ(made, D3DERR_INVALIDCALL);
      EXPECT_EQ(device, nullptr);
      // One line that names the format and what to ask for instead.
      EXPECT_EQ(said.rfind("pelto: cannot create the Direct3D device: depth format ", 0), 0u)
          << said;
      // D24S8 is itself an accepted format, so finding it in a refusal means it is the suggestion
      // and not the name of the refused format.
      EXPECT_NE(said.find("D24S8"), std::string::npos) << said;
      // The first newline must be the last character, which makes it exactly one line. Empty
      // output would also pass, as npos equals size() - 1 wrapped around, but the prefix check
      // above rules that out.
      EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
  }
  // No depth buffer matches a back buffer the device cannot have.
  EXPECT_EQ(d3d_->CheckDepthStencilMatch(kHal, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                         D3DFMT_D16),
            D3DERR_NOTAVAILABLE);
}

// Each refused row changes one field of the accepted X8R8G8B8 row: the back buffer, the windowed
// flag or the adapter format.
TEST_F(AdapterQueriesTest, CheckDeviceTypeAcceptsWindowedDevicesOfTheTwoBackBufferFormats) {
  struct Case {
    const char* what;
    D3DFORMAT adapter_format;
    D3DFORMAT back_buffer;
    BOOL windowed;
    HRESULT expected;
  };
  const Case cases[] = {
      {"X8R8G8B8", D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3D_OK},
      {"A8R8G8B8", D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE, D3D_OK},
      {"left to the device", D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, TRUE, D3D_OK},
      {"R5G6B5 back buffer", D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, TRUE, D3DERR_NOTAVAILABLE},
      {"full screen", D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE, D3DERR_NOTAVAILABLE},
      {"a 16-bit desktop", D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, TRUE, D3DERR_NOTAVAILABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(
        d3d_->CheckDeviceType(kHal, D3DDEVTYPE_HAL, c.adapter_format, c.back_buffer, c.windowed),
        c.expected);
  }
}

TEST_F(AdapterQueriesTest, OnlyTheOneAdapterAndTheHalAnswer) {
  // Real output variables are passed in the loop, so a refusal there can't come from a null
  // pointer.
  D3DCAPS9 caps{};
  D3DADAPTER_IDENTIFIER9 id{};
  DWORD quality = 0;
  struct Case {
    UINT adapter;
    D3DDEVTYPE type;
    HRESULT expected;
  };
  // A device type the API defines but this adapter lacks is not available; an adapter number or
  // type that doesn't exist is an invalid call.
  for (const Case& c :
       {Case{1, D3DDEVTYPE_HAL, D3DERR_INVALIDCALL}, Case{0, D3DDEVTYPE_REF, D3DERR_NOTAVAILABLE},
        Case{0, D3DDEVTYPE_NULLREF, D3DERR_NOTAVAILABLE},
        Case{0, static_cast<D3DDEVTYPE>(9), D3DERR_INVALIDCALL}}) {
    // Packs both values into one number: adapter 1 with HAL (1) shows as 101, adapter 0 with REF
    // (2) as 2.
    SCOPED_TRACE(c.adapter * 100 + c.type);
    EXPECT_EQ(d3d_->GetDeviceCaps(c.adapter, c.type, &caps), c.expected);
    // The remaining arguments here and below are ones the other tests see accepted for the HAL, so
    // only the adapter or type can cause the refusal.
    EXPECT_EQ(d3d_->CheckDeviceType(c.adapter, c.type, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE),
              c.expected);
    EXPECT_EQ(d3d_->CheckDeviceFormat(c.adapter, c.type, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                      D3DFMT_A8R8G8B8),
              c.expected);
    EXPECT_EQ(d3d_->CheckDepthStencilMatch(c.adapter, c.type, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                           D3DFMT_D16),
              c.expected);
    EXPECT_EQ(d3d_->CheckDeviceMultiSampleType(c.adapter, c.type, D3DFMT_X8R8G8B8, TRUE,
                                               D3DMULTISAMPLE_NONE, &quality),
              c.expected);
  }
  // GetAdapterIdentifier takes no device type, so it is checked outside the loop. Null outputs are
  // refused even for the valid adapter.
  EXPECT_EQ(d3d_->GetAdapterIdentifier(1, 0, &id), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d_->GetAdapterIdentifier(0, 0, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(AdapterQueriesTest, OnlyUnsampledSurfacesAndNoFullScreenModes) {
  // Starts at 0 so that the 1 expected below proves the call wrote it.
  DWORD quality = 0;
  EXPECT_EQ(d3d_->CheckDeviceMultiSampleType(kHal, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                             D3DMULTISAMPLE_NONE, &quality),
            D3D_OK);
  EXPECT_EQ(quality, 1u);
  EXPECT_EQ(d3d_->CheckDeviceMultiSampleType(kHal, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                             static_cast<D3DMULTISAMPLE_TYPE>(4), &quality),
            D3DERR_NOTAVAILABLE);
  // CreateDevice refuses full screen, so there is no mode to switch to.
  D3DDISPLAYMODE mode{};
  for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}) {
    EXPECT_EQ(d3d_->GetAdapterModeCount(kHal, format), 0u) << format;
    // With a count of 0, even index 0 is past the end of the list.
    EXPECT_EQ(d3d_->EnumAdapterModes(kHal, format, 0, &mode), D3DERR_INVALIDCALL) << format;
  }
}

TEST_F(AdapterQueriesTest, TheIdentifierNamesTheDriverInTerminatedStrings) {
  D3DADAPTER_IDENTIFIER9 id;
  // Filling with nonzero bytes exposes what the call leaves unwritten: a string without its
  // terminator runs on to the limit, and an untouched VendorId would read 0x7F7F7F7F, not 0.
  std::memset(&id, 0x7F, sizeof id);
  ASSERT_EQ(d3d_->GetAdapterIdentifier(kHal, 0, &id), D3D_OK);
  for (const char* text : {id.Driver, id.Description}) {
    const std::size_t length = strnlen(text, MAX_DEVICE_IDENTIFIER_STRING);
    EXPECT_GT(length, 0u);
    // strnlen returns the limit itself when it finds no terminator, so a length strictly below it
    // proves there is one.
    EXPECT_LT(length, std::size_t{MAX_DEVICE_IDENTIFIER_STRING});
  }
  // DeviceName is an array of another size, hence its own limit; unlike the two strings above, it
  // may be empty.
  EXPECT_LT(strnlen(id.DeviceName, sizeof id.DeviceName), sizeof id.DeviceName);
  EXPECT_NE(std::string(id.Description).find("pelto"), std::string::npos);
  EXPECT_EQ(id.VendorId, 0u);
  EXPECT_EQ(id.DriverVersion.QuadPart, 0);
  const GUID none{};
  EXPECT_FALSE(id.DeviceIdentifier == none);
}

}  // namespace
}  // namespace pelto::test
