// After setup on the real headless device, the device answers the state the
// viewer sent: the view, the projection, the light and the fog.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render/device.h"
#include "scene/scene.h"
#include "tests/support/float_bits.h"
#include "tests/support/test_window.h"

namespace {

using pelto::test::FloatBits;
using pelto::test::OpenTestWindow;

DWORD State(D3DRENDERSTATETYPE state) {
  DWORD value = 0xDEADBEEF;
  EXPECT_EQ(g_device->GetRenderState(state, &value), D3D_OK);
  return value;
}

TEST(DeviceStateTest, SetupLeavesViewProjectionLightAndFogInTheDevice) {
  HWND hwnd = OpenTestWindow("PeltoDeviceStateTest");
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(SetupDevice(hwnd));

  D3DMATRIX view{}, projection{};
  ASSERT_EQ(g_device->GetTransform(D3DTS_VIEW, &view), D3D_OK);
  ASSERT_EQ(g_device->GetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
  const float len = std::sqrt(65.25f);
  EXPECT_NEAR(view._12, 3 / len, 1e-6);
  EXPECT_NEAR(view._13, 7.5f / len, 1e-6);
  EXPECT_NEAR(view._31, -1.0f, 1e-6);
  EXPECT_NEAR(view._43, len, 1e-5);
  EXPECT_EQ(std::memcmp(&projection, &g_scene->m_projection->m_matrices[0], sizeof projection), 0);
  EXPECT_NEAR(projection._11, 1.8106600f, 1e-6);
  EXPECT_EQ(projection._34, 1.0f);

  BOOL enabled = FALSE;
  ASSERT_EQ(g_device->GetLightEnable(0, &enabled), D3D_OK);
  EXPECT_NE(enabled, FALSE);
  D3DLIGHT9 light{};
  ASSERT_EQ(g_device->GetLight(0, &light), D3D_OK);
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_FLOAT_EQ(light.Diffuse.r, 0.6f);
  EXPECT_NEAR(light.Direction.y, -0.5773503f, 1e-7);
  EXPECT_EQ(light.Range, 1000.0f);

  EXPECT_EQ(State(D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
  EXPECT_EQ(State(D3DRS_AMBIENT), 0x00606060u);
  EXPECT_EQ(State(D3DRS_FOGCOLOR), 0u);
  EXPECT_EQ(State(D3DRS_FOGENABLE), static_cast<DWORD>(TRUE));
  EXPECT_EQ(State(D3DRS_FOGVERTEXMODE), static_cast<DWORD>(D3DFOG_LINEAR));
  EXPECT_EQ(State(D3DRS_FOGSTART), FloatBits(8.0f));
  EXPECT_EQ(State(D3DRS_FOGEND), FloatBits(15.0f));
  EXPECT_EQ(State(D3DRS_RANGEFOGENABLE), static_cast<DWORD>(TRUE));
  // The fixed state, and defaults the viewer relies on.
  EXPECT_EQ(State(D3DRS_ALPHAFUNC), static_cast<DWORD>(D3DCMP_GREATER));
  EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
  EXPECT_EQ(State(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_LESSEQUAL));
  EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
  DWORD mip = 99;
  g_device->GetSamplerState(0, D3DSAMP_MIPFILTER, &mip);
  EXPECT_EQ(mip, static_cast<DWORD>(D3DTEXF_NONE));

  TeardownDevice();
  EXPECT_EQ(g_device, nullptr);
  DestroyWindow(hwnd);
}

}  // namespace
