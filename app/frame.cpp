#include "app/frame.h"

#include <d3d9.h>

#include "app/keyboard_controls.h"
#include "render/device.h"
#include "scene/scene.h"
#include "world/world.h"

void SetWorldIdentity() {
  D3DMATRIX identity{};
  identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
  g_device->SetTransform(D3DTS_WORLD, &identity);
}

void RenderFrame() {
  // Keys first, so a key's effect shows in the same frame.
  ApplyKeyboardControls();
  g_scene->Update(0, 0);

  g_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  if (SUCCEEDED(g_device->BeginScene())) {
    SetWorldIdentity();
    DrawWorld();
    g_device->EndScene();
  }
  // A frame whose scene could not begin still presents the cleared buffer.
  g_device->Present(nullptr, nullptr, nullptr, nullptr);
}
