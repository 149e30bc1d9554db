/*
 * Sends the fog's render states to the device once, from the constructor, so the per-frame update
 * has nothing to do.
 */
#include "scene/scene_fog.h"

#include <cstring>

namespace {

// Float render states take the float's bit pattern.
DWORD FloatBits(float value) {
  DWORD bits;
  // A numeric conversion would send 8 for 8.0f instead of its bits, 0x41000000.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

SceneFog::SceneFog(IDirect3DDevice9* device) : SceneComponent(device) {
  m_device->SetRenderState(D3DRS_FOGCOLOR, 0);
  m_device->SetRenderState(D3DRS_FOGENABLE, TRUE);
  m_device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  m_device->SetRenderState(D3DRS_FOGSTART, FloatBits(8.0f));
  m_device->SetRenderState(D3DRS_FOGEND, FloatBits(15.0f));
  m_device->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
}

int SceneFog::Update(int, int) { return 0; }
