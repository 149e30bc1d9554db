// The camera circles the vertical axis through the origin at a given height
// and signed distance, always looking at the origin with y up. It owns the
// view transform.
#ifndef PELTO_SCENE_ORBIT_CAMERA_H_
#define PELTO_SCENE_ORBIT_CAMERA_H_

#include <d3d9.h>

#include "scene/scene_component.h"

class OrbitCamera final : public SceneComponent {
 public:
  explicit OrbitCamera(IDirect3DDevice9* device);

  // Each setter stores an absolute value and marks the view for a rebuild at
  // the next Update; nothing is sent to the device here.
  void SetAngle(float angle);
  void SetHeight(float height);
  void SetDistance(float distance);

  // Computes the eye from the orbit values and sends the view transform.
  void Apply();

  // Rebuilds the view only when a setter ran since the last rebuild.
  int Update(int a, int b) override;

  bool m_dirty;
  D3DVECTOR m_eye;
  D3DVECTOR m_target;
  D3DVECTOR m_up;
  float m_angle;     // radians, never wrapped
  float m_height;    // y of the eye
  float m_distance;  // signed radius; may pass through zero
};

#endif  // PELTO_SCENE_ORBIT_CAMERA_H_
