/*
 * Draws upright, camera-facing quads over whatever is already in the frame. DrawSprites reads the
 * camera angle once, and BuildSprite turns it into four corners for each fixed position. The
 * scene, its camera and the device must exist before the call.
 */
#include "world/sprites.h"

#include <cmath>

#include "render/device.h"
#include "scene/scene.h"
#include "world/world.h"

namespace {

struct SpritePosition {
  float x;
  float z;
};

// Centres of the cells at row 8, column 8 and row 9, column 9.
constexpr SpritePosition kSpritePositions[] = {{0.0f, 0.0f}, {1.0f, 1.0f}};

}  // namespace

void BuildSprite(double angle, float px, float pz, MapVertex out[4]) {
  // Half the sprite's width of 1, split into x and z parts. At angle 0 the quad lies along z, from
  // pz + 0.5 to pz - 0.5; at a quarter turn it lies along x.
  const double s = std::sin(angle) * 0.5;
  const double c = std::cos(angle) * 0.5;
  const D3DVECTOR normal{0.0f, 0.0f, -1.0f};
  const auto left_x = static_cast<float>(px - s);
  const auto right_x = static_cast<float>(px + s);
  const auto left_z = static_cast<float>(pz + c);
  const auto right_z = static_cast<float>(pz - c);
  // Strip order matters: the two triangles share the edge from top right to bottom left.
  out[0] = MapVertex{{left_x, 1.0f, left_z}, normal, 0.0f, 0.0f};    // top left
  out[1] = MapVertex{{right_x, 1.0f, right_z}, normal, 1.0f, 0.0f};  // top right
  out[2] = MapVertex{{left_x, 0.0f, left_z}, normal, 0.0f, 1.0f};    // bottom left
  out[3] = MapVertex{{right_x, 0.0f, right_z}, normal, 1.0f, 1.0f};  // bottom right
}

void DrawSprites() {
  g_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  const double angle = g_scene->m_camera->m_angle;
  for (const SpritePosition& position : kSpritePositions) {
    MapVertex records[4];
    BuildSprite(angle, position.x, position.z, records);
    g_device->SetTexture(0, g_charaTexture);
    g_device->SetFVF(kMapVertexFvf);
    // The records are consumed during the call, so a local array is enough.
    g_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, records, sizeof(MapVertex));
  }
  g_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}
