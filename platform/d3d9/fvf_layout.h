// Where each element of a flexible-vertex-format vertex lies. Supported:
// D3DFVF_XYZ positions with any of normal, point size (read past, unused),
// diffuse, specular and up to eight texture coordinate sets of 1 to 4
// floats, and pre-transformed D3DFVF_XYZRHW positions (x, y, z, 1/w) with
// the same elements but a normal. Not supported, and refused with a reason:
// blend weights (XYZB1..5, XYZW), a normal beside a pre-transformed
// position (Direct3D does not allow it), and a format without a position.
#ifndef PELTO_PLATFORM_D3D9_FVF_LAYOUT_H_
#define PELTO_PLATFORM_D3D9_FVF_LAYOUT_H_

#include <d3d9.h>

#include <array>
#include <string>

namespace pelto::d3d9 {

struct FvfLayout {
  UINT size = 0;  // bytes of one vertex
  // D3DFVF_XYZRHW: the position is four floats in screen space, not three.
  bool pretransformed = false;
  int normal = -1;  // byte offsets, -1 when absent
  int diffuse = -1;
  int specular = -1;
  UINT texcoord_sets = 0;
  std::array<int, 8> texcoord{};       // byte offsets of each set
  std::array<int, 8> texcoord_dims{};  // floats in each set
};

// Fills *layout and returns true, or sets *why and returns false.
bool ParseFvf(DWORD fvf, FvfLayout* layout, std::string* why);

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_FVF_LAYOUT_H_
