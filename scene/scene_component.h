// The base of every part of the scene and of the scene itself.
#ifndef PELTO_SCENE_SCENE_COMPONENT_H_
#define PELTO_SCENE_SCENE_COMPONENT_H_

#include <d3d9.h>

class SceneComponent {
 public:
  explicit SceneComponent(IDirect3DDevice9* device) : m_device(device) {}

  // Called once per frame; both arguments are passed down unchanged and no
  // component reads them. Returns 0.
  virtual int Update(int a, int b) = 0;

  // Borrowed: the component takes no reference on the device.
  IDirect3DDevice9* m_device;

 protected:
  // Components are deleted through their own types, never through this base.
  ~SceneComponent() = default;
};

#endif  // PELTO_SCENE_SCENE_COMPONENT_H_
