// What the viewer's scene should look like, worked out independently of the
// viewer's code: the map a clock value produces, and where a world point
// lands on the 624 x 441 back buffer for a camera and a projection.
#ifndef PELTO_TESTS_WHOLE_VIEWER_VIEW_MATH_H_
#define PELTO_TESTS_WHOLE_VIEWER_VIEW_MATH_H_

#include <d3dx9.h>

#include <array>
#include <cstdint>

namespace pelto::test {

constexpr int kBufferWidth = 624;
constexpr int kBufferHeight = 441;

enum class Cell { kGrass, kFlowers, kBlock };

// The 16 x 16 map (row-major) seeded with `time`, from the runtime's generator.
std::array<Cell, 256> MapForTime(std::int64_t time);

// The cell at row i (z = i - 8) and column j (x = j - 8).
inline Cell At(const std::array<Cell, 256>& map, int row, int column) {
  return map[row * 16 + column];
}

// Entry i of the projection table: perspective blended towards orthographic.
D3DXMATRIX ProjectionEntry(int i);

struct CameraPose {
  float angle = 0.0f;
  float height = 3.0f;
  float distance = -7.5f;
  D3DXVECTOR3 Eye() const;
};

struct ScreenPoint {
  double x = 0, y = 0;  // pixel coordinates; pixel centres on integers
  double w = 0;         // clip w (> 0 in front of the eye)
};

ScreenPoint Project(const CameraPose& camera, const D3DXMATRIX& projection, float x, float y,
                    float z);

// Linear range fog factor (1: no fog) at a world point.
double FogFactor(const CameraPose& camera, float x, float y, float z);

}  // namespace pelto::test

#endif  // PELTO_TESTS_WHOLE_VIEWER_VIEW_MATH_H_
