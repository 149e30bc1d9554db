/*
 * Turns orbit values into a view matrix, at most once per Update however many setters ran before
 * it.
 */
#include "scene/orbit_camera.h"

#include <d3dx9.h>

#include <cmath>

OrbitCamera::OrbitCamera(IDirect3DDevice9* device)
    : SceneComponent(device),
      m_dirty(false),
      m_eye{0.0f, 0.0f, 0.0f},
      m_target{0.0f, 0.0f, 0.0f},
      m_up{0.0f, 1.0f, 0.0f},
      m_angle(0.0f),
      m_height(3.0f),
      m_distance(-7.5f) {
  // Sends the starting view now: m_dirty begins false, so Update alone would send nothing until a
  // setter ran.
  Apply();
}

void OrbitCamera::SetAngle(float angle) {
  m_angle = angle;
  m_dirty = true;
}

void OrbitCamera::SetHeight(float height) {
  m_height = height;
  m_dirty = true;
}

void OrbitCamera::SetDistance(float distance) {
  m_distance = distance;
  m_dirty = true;
}

void OrbitCamera::Apply() {
  // The starting values, angle 0, height 3 and distance -7.5, put the eye at (-7.5, 3, 0). A
  // positive distance puts it on the opposite side of the axis.
  m_eye.x = static_cast<float>(std::cos(static_cast<double>(m_angle)) * m_distance);
  m_eye.y = m_height;
  m_eye.z = static_cast<float>(std::sin(static_cast<double>(m_angle)) * m_distance);

  // D3DX takes its own vector type: copies, not the members reinterpreted.
  const D3DXVECTOR3 eye(m_eye);
  const D3DXVECTOR3 target(m_target);
  const D3DXVECTOR3 up(m_up);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &target, &up);
  m_device->SetTransform(D3DTS_VIEW, &view);
}

int OrbitCamera::Update(int, int) {
  if (m_dirty) {
    Apply();
    m_dirty = false;
  }
  return 0;
}
