/*
 * Fills one light description at construction and sends it to slot 0; a later change to m_d3dLight
 * needs another Apply to reach the device.
 */
#include "scene/scene_light.h"

#include <d3dx9.h>

SceneLight::SceneLight(IDirect3DDevice9* device) : SceneComponent(device), m_d3dLight{} {
  m_d3dLight.Type = D3DLIGHT_DIRECTIONAL;
  m_d3dLight.Diffuse = D3DCOLORVALUE{0.6f, 0.6f, 0.6f, 0.0f};
  m_d3dLight.Range = 1000.0f;
  // Shining down, towards negative x and positive z.
  const D3DXVECTOR3 direction(-5.0f, -5.0f, 5.0f);
  // Scaled to unit length: about (-0.577, -0.577, 0.577).
  D3DXVec3Normalize(static_cast<D3DXVECTOR3*>(&m_d3dLight.Direction), &direction);

  m_device->LightEnable(0, TRUE);
  m_device->SetRenderState(D3DRS_LIGHTING, TRUE);
  m_device->SetRenderState(D3DRS_AMBIENT, 0x00606060);
  Apply();
}

void SceneLight::Apply() { m_device->SetLight(0, &m_d3dLight); }

int SceneLight::Update(int, int) { return 0; }
