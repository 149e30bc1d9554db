#include "d3d9/fvf_layout.h"

#include <cstdio>

namespace pelto::d3d9 {
namespace {

constexpr DWORD kPositionMask = 0x400E;  // position bits, with D3DFVF_XYZW
constexpr DWORD kPointSize = 0x020;
constexpr DWORD kTexCountMask = 0xF00;
constexpr DWORD kTexCountShift = 8;
constexpr DWORD kLastBetaBits = 0x9000;  // LASTBETA_UBYTE4 / LASTBETA_D3DCOLOR
// Every bit a format may carry: position, normal, point size, colours,
// texture count and the texture coordinate sizes of eight sets.
constexpr DWORD kKnownBits = 0xFFFF0000u | kLastBetaBits | kPositionMask | kTexCountMask |
                             D3DFVF_NORMAL | kPointSize | D3DFVF_DIFFUSE | D3DFVF_SPECULAR;

}  // namespace

bool ParseFvf(DWORD fvf, FvfLayout* layout, std::string* why) {
  char text[128];
  if ((fvf & ~kKnownBits) != 0) {
    std::snprintf(text, sizeof text, "vertex format 0x%X has unknown bits", fvf);
    *why = text;
    return false;
  }
  const DWORD position = fvf & kPositionMask;
  if (position != D3DFVF_XYZ && position != D3DFVF_XYZRHW) {
    std::snprintf(text, sizeof text,
                  "vertex format 0x%X: only D3DFVF_XYZ and D3DFVF_XYZRHW positions are drawn", fvf);
    *why = text;
    return false;
  }
  FvfLayout out;
  out.pretransformed = position == D3DFVF_XYZRHW;
  if (out.pretransformed && (fvf & D3DFVF_NORMAL)) {
    std::snprintf(text, sizeof text,
                  "vertex format 0x%X: a pre-transformed position (D3DFVF_XYZRHW) takes no normal",
                  fvf);
    *why = text;
    return false;
  }
  UINT offset = out.pretransformed ? 16 : 12;
  if (fvf & D3DFVF_NORMAL) {
    out.normal = static_cast<int>(offset);
    offset += 12;
  }
  if (fvf & kPointSize) offset += 4;
  if (fvf & D3DFVF_DIFFUSE) {
    out.diffuse = static_cast<int>(offset);
    offset += 4;
  }
  if (fvf & D3DFVF_SPECULAR) {
    out.specular = static_cast<int>(offset);
    offset += 4;
  }
  out.texcoord_sets = (fvf & kTexCountMask) >> kTexCountShift;
  if (out.texcoord_sets > 8) {
    std::snprintf(text, sizeof text, "vertex format 0x%X names %u texture sets (at most 8)", fvf,
                  out.texcoord_sets);
    *why = text;
    return false;
  }
  for (UINT set = 0; set < out.texcoord_sets; ++set) {
    // D3DFVF_TEXCOORDSIZEn: 0 two floats, 1 three, 2 four, 3 one.
    static constexpr int kDims[4] = {2, 3, 4, 1};
    const int dims = kDims[(fvf >> (16 + 2 * set)) & 3u];
    out.texcoord[set] = static_cast<int>(offset);
    out.texcoord_dims[set] = dims;
    offset += 4u * static_cast<UINT>(dims);
  }
  out.size = offset;
  *layout = out;
  return true;
}

}  // namespace pelto::d3d9
