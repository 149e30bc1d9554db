#include "render/device.h"

#include <new>

#include "scene/scene.h"
#include "world/world.h"

IDirect3D9* g_d3d = nullptr;
IDirect3DDevice9* g_device = nullptr;
Scene* g_scene = nullptr;

namespace {

void SetFixedState(IDirect3DDevice9* device) {
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  // The blend factors act only while the sprites switch blending on.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  // A texel with alpha 0 writes neither colour nor depth, on all drawing.
  device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHAREF, 0);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);

  D3DMATERIAL9 material{};
  material.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
  material.Ambient = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
  device->SetMaterial(&material);
}

}  // namespace

bool SetupDevice(HWND hwnd) {
  g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (g_d3d == nullptr) return false;

  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = 0;  // the client area's size
  params.BackBufferHeight = 0;
  params.BackBufferFormat = D3DFMT_UNKNOWN;
  params.BackBufferCount = 0;
  params.MultiSampleType = D3DMULTISAMPLE_NONE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = nullptr;
  params.Windowed = TRUE;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;

  if (FAILED(g_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &g_device))) {
    g_device = nullptr;
    return false;
  }

  SetFixedState(g_device);

  // Failures are results here, not exceptions: without memory for the scene
  // or one of its parts, setup fails instead of leaving a scene every frame
  // would use.
  g_scene = new (std::nothrow) Scene(g_device);
  if (g_scene == nullptr || !g_scene->IsComplete()) {
    delete g_scene;
    g_scene = nullptr;
    return false;
  }
  return true;
}

void TeardownDevice() {
  ReleaseWorldTextures();
  delete g_scene;
  g_scene = nullptr;
  if (g_device != nullptr) {
    g_device->Release();
    g_device = nullptr;
  }
  if (g_d3d != nullptr) {
    g_d3d->Release();
    g_d3d = nullptr;
  }
}
