// Linear range-based vertex fog to black between 8 and 15 units from the eye.
#ifndef PELTO_SCENE_SCENE_FOG_H_
#define PELTO_SCENE_SCENE_FOG_H_

#include <d3d9.h>

#include "scene/scene_component.h"

class SceneFog final : public SceneComponent {
 public:
  explicit SceneFog(IDirect3DDevice9* device);

  int Update(int a, int b) override;
};

#endif  // PELTO_SCENE_SCENE_FOG_H_
