#include "app/keyboard_controls.h"

#include <windows.h>

#include "render/device.h"
#include "scene/scene.h"

namespace {

constexpr float kAngleStep = 0.01f;
constexpr float kHeightStep = 0.1f;
constexpr float kDistanceStep = 0.1f;

// Bit 15 of the key state: the key is down now.
bool Held(int key) { return (GetAsyncKeyState(key) & 0xFF00) != 0; }

// Bit 0: the key went down since the previous query.
bool PressedSinceLastQuery(int key) { return (GetAsyncKeyState(key) & 0x00FF) != 0; }

}  // namespace

void ApplyKeyboardControls() {
  OrbitCamera* camera = g_scene->m_camera;
  ProjectionMorph* projection = g_scene->m_projection;

  // Every key is polled exactly once per frame, in this order, and each
  // action reads the camera's current value afresh.
  if (Held(VK_RIGHT)) camera->SetAngle(camera->m_angle + kAngleStep);
  if (Held(VK_LEFT)) camera->SetAngle(camera->m_angle - kAngleStep);
  if (Held(VK_UP)) camera->SetHeight(camera->m_height + kHeightStep);
  if (Held(VK_DOWN)) camera->SetHeight(camera->m_height - kHeightStep);
  if (Held('A')) camera->SetDistance(camera->m_distance + kDistanceStep);
  if (Held('Z')) camera->SetDistance(camera->m_distance - kDistanceStep);
  if (PressedSinceLastQuery(VK_SPACE)) {
    projection->RequestState(projection->m_orthographic == 0 ? 1 : 0);
  }
}
