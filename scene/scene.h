// Everything that sets up the view of the world: the camera, the projection
// morph, the light and the fog, behind one per-frame Update.
#ifndef PELTO_SCENE_SCENE_H_
#define PELTO_SCENE_SCENE_H_

#include <d3d9.h>

#include "scene/orbit_camera.h"
#include "scene/projection_morph.h"
#include "scene/scene_component.h"
#include "scene/scene_fog.h"
#include "scene/scene_light.h"

class Scene final : public SceneComponent {
 public:
  // Creates the camera, the morph, the light and the fog in that order; each
  // sends its settings to the device as it is built. A component whose memory
  // cannot be obtained stays null (see IsComplete).
  explicit Scene(IDirect3DDevice9* device);
  ~Scene();

  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Updates the camera, then the projection morph. The light and fog were sent
  // once, at construction.
  int Update(int a, int b) override;

  // True when all four components exist.
  bool IsComplete() const;

  OrbitCamera* m_camera;
  ProjectionMorph* m_projection;
  SceneLight* m_light;
  SceneFog* m_fog;
};

#endif  // PELTO_SCENE_SCENE_H_
