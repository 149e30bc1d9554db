// One grey directional light and a grey ambient level, sent once.
#ifndef PELTO_SCENE_SCENE_LIGHT_H_
#define PELTO_SCENE_SCENE_LIGHT_H_

#include <d3d9.h>

#include "scene/scene_component.h"

class SceneLight final : public SceneComponent {
 public:
  explicit SceneLight(IDirect3DDevice9* device);

  // Sends m_d3dLight as light 0.
  void Apply();

  int Update(int a, int b) override;

  D3DLIGHT9 m_d3dLight;
};

#endif  // PELTO_SCENE_SCENE_LIGHT_H_
