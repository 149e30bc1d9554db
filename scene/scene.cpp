#include "scene/scene.h"

#include <new>

Scene::Scene(IDirect3DDevice9* device)
    : SceneComponent(device),
      m_camera(new (std::nothrow) OrbitCamera(device)),
      m_projection(new (std::nothrow) ProjectionMorph(device)),
      m_light(new (std::nothrow) SceneLight(device)),
      m_fog(new (std::nothrow) SceneFog(device)) {}

Scene::~Scene() {
  // Nothing is sent to the device: it keeps the last view, projection, light and fog.
  delete m_camera;
  delete m_projection;
  delete m_light;
  delete m_fog;
}

int Scene::Update(int a, int b) {
  m_camera->Update(a, b);
  m_projection->Update(a, b);
  return 0;
}

bool Scene::IsComplete() const {
  return m_camera != nullptr && m_projection != nullptr && m_light != nullptr && m_fog != nullptr;
}
