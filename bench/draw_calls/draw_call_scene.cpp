#include "bench/draw_calls/draw_call_scene.h"

#include <algorithm>
#include <cmath>

namespace pelto::draw_calls {
namespace {

D3DMATRIX Identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// A box turned by `angle` about y and then x, scaled by `size`, at (x, y, z).
D3DMATRIX World(float angle, float size, float x, float y, float z) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  D3DMATRIX turn_y = Identity();
  turn_y._11 = c;
  turn_y._13 = -s;
  turn_y._31 = s;
  turn_y._33 = c;
  D3DMATRIX turn_x = Identity();
  turn_x._22 = c;
  turn_x._23 = s;
  turn_x._32 = -s;
  turn_x._33 = c;
  D3DMATRIX m{};
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) {
      float sum = 0;
      for (int j = 0; j < 4; ++j) sum += turn_y.m[r][j] * turn_x.m[j][k];
      m.m[r][k] = sum;
    }
  }
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) m.m[r][k] *= size;
  }
  m._41 = x;
  m._42 = y;
  m._43 = z;
  return m;
}

}  // namespace

Scene MakeScene(int draws) {
  Scene scene;
  // Six faces of a unit box, four corners each, wound clockwise seen from
  // outside (Direct3D's front faces).
  const float faces[6][4][3] = {
      {{-1, 1, -1}, {1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},  // -z
      {{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},      // +z
      {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}},  // -x
      {{1, 1, -1}, {1, 1, 1}, {1, -1, -1}, {1, -1, 1}},      // +x
      {{-1, 1, 1}, {1, 1, 1}, {-1, 1, -1}, {1, 1, -1}},      // +y
      {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1}},  // -y
  };
  const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int f = 0; f < 6; ++f) {
    const auto first = static_cast<std::uint16_t>(scene.vertices.size());
    for (int k = 0; k < 4; ++k) {
      scene.vertices.push_back(
          {faces[f][k][0], faces[f][k][1], faces[f][k][2], uv[k][0], uv[k][1]});
    }
    for (int k : {0, 1, 2, 2, 1, 3}) scene.indices.push_back(static_cast<std::uint16_t>(first + k));
  }
  // A grid in front of the camera, as square as the draws allow.
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(draws * 1.4))));
  const int rows = (draws + columns - 1) / columns;
  const float spacing = 2.0f;
  for (int i = 0; i < draws; ++i) {
    const float x = (static_cast<float>(i % columns) - (columns - 1) / 2.0f) * spacing;
    const float y = ((rows - 1) / 2.0f - static_cast<float>(i / columns)) * spacing;
    scene.worlds.push_back(World(0.37f * static_cast<float>(i), 0.35f, x, y, 0.0f));
  }
  // Camera at z = -distance looking along +z: the grid fills the view.
  const float distance = std::max(columns / 1.4f, static_cast<float>(rows)) * spacing;
  scene.view = Identity();
  scene.view._43 = distance;
  // Left-handed perspective, 60 degrees high, z from 1 to 2 x distance.
  const float near_z = 1.0f;
  const float far_z = 2.0f * distance;
  const float y_scale = 1.0f / std::tan(3.14159265f / 6.0f);
  scene.projection._11 = y_scale * kHeight / kWidth;
  scene.projection._22 = y_scale;
  scene.projection._33 = far_z / (far_z - near_z);
  scene.projection._34 = 1.0f;
  scene.projection._43 = -near_z * far_z / (far_z - near_z);
  for (int t = 0; t < 2; ++t) {
    for (int y = 0; y < kTextureSize; ++y) {
      for (int x = 0; x < kTextureSize; ++x) {
        const bool light = ((x + y) % 2 == 0) != (t == 1);
        scene.textures[t].push_back(light ? 0xFFE0C080u : 0xFF304060u);
      }
    }
  }
  return scene;
}

double Coverage(const std::vector<std::uint8_t>& rgb) {
  if (rgb.empty()) return 0.0;
  std::size_t covered = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    covered += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0 ? 1 : 0;
  }
  return static_cast<double>(covered) / static_cast<double>(rgb.size() / 3);
}

}  // namespace pelto::draw_calls
