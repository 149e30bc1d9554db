#include "tests/whole_viewer/view_math.h"

#include <algorithm>
#include <cmath>

namespace pelto::test {

std::array<Cell, 256> MapForTime(std::int64_t time) {
  std::uint32_t state = static_cast<std::uint32_t>(time);
  std::array<Cell, 256> map{};
  for (Cell& cell : map) {
    state = state * 214013u + 2531011u;
    const int r = static_cast<int>((state >> 16) & 0x7FFF) % 10;
    cell = r < 8 ? Cell::kGrass : (r == 8 ? Cell::kBlock : Cell::kFlowers);
  }
  return map;
}

D3DXMATRIX ProjectionEntry(int i) {
  D3DXMATRIX p, o;
  D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 4, 4.0f / 3.0f, 1.0f, 100.0f);
  D3DXMatrixOrthoOffCenterLH(&o, -6, 6, -4.5f, 4.5f, 1, 100);
  if (i == 0) return p;
  if (i == 100) return o;
  const double w = std::log(i + 0.1) / std::log(100.0);
  D3DXMATRIX m;
  for (int k = 0; k < 16; ++k) {
    const double pv = p.m[k / 4][k % 4], ov = o.m[k / 4][k % 4];
    m.m[k / 4][k % 4] = static_cast<float>(pv + (ov - pv) * w);
  }
  return m;
}

D3DXVECTOR3 CameraPose::Eye() const {
  return D3DXVECTOR3(static_cast<float>(std::cos(double{angle}) * distance), height,
                     static_cast<float>(std::sin(double{angle}) * distance));
}

ScreenPoint Project(const CameraPose& camera, const D3DXMATRIX& projection, float x, float y,
                    float z) {
  const D3DXVECTOR3 eye = camera.Eye(), at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view, both;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixMultiply(&both, &view, &projection);
  const double v[4] = {x, y, z, 1};
  double clip[4] = {0, 0, 0, 0};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) clip[col] += v[row] * both.m[row][col];
  ScreenPoint p;
  p.w = clip[3];
  // Direct3D's viewport: y down, pixel centres on integer coordinates.
  p.x = (clip[0] / clip[3] + 1.0) * kBufferWidth / 2.0;
  p.y = (1.0 - clip[1] / clip[3]) * kBufferHeight / 2.0;
  return p;
}

double FogFactor(const CameraPose& camera, float x, float y, float z) {
  const D3DXVECTOR3 eye = camera.Eye();
  const double d =
      std::sqrt((x - eye.x) * (x - eye.x) + (y - eye.y) * (y - eye.y) + (z - eye.z) * (z - eye.z));
  return std::clamp((15.0 - d) / 7.0, 0.0, 1.0);
}

}  // namespace pelto::test
