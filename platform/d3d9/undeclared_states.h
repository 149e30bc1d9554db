// State numbers and values that Direct3D 9 documents but <d3d9.h> (the
// viewer's subset) does not declare. The device keeps them all and announces
// those it does not draw.
#ifndef PELTO_PLATFORM_D3D9_UNDECLARED_STATES_H_
#define PELTO_PLATFORM_D3D9_UNDECLARED_STATES_H_

#include <d3d9.h>

namespace pelto::d3d9::undeclared {

// Render states, with their documented defaults.
constexpr DWORD kWrap0 = 128;                 // .. kWrap0 + 7: 0
constexpr DWORD kPointSizeMin = 155;          // 1.0f
constexpr DWORD kPointSpriteEnable = 156;     // FALSE
constexpr DWORD kPointScaleEnable = 157;      // FALSE
constexpr DWORD kPointScaleA = 158;           // 1.0f
constexpr DWORD kPointScaleB = 159;           // 0.0f
constexpr DWORD kPointScaleC = 160;           // 0.0f
constexpr DWORD kMultisampleAntialias = 161;  // TRUE
constexpr DWORD kMultisampleMask = 162;       // 0xFFFFFFFF
constexpr DWORD kPointSizeMax = 166;          // 64.0f
constexpr DWORD kTweenFactor = 170;           // 0.0f
constexpr DWORD kPositionDegree = 172;        // D3DDEGREE_CUBIC (3)
constexpr DWORD kNormalDegree = 173;          // D3DDEGREE_LINEAR (1)
constexpr DWORD kSlopeScaleDepthBias = 175;   // 0.0f
constexpr DWORD kMinTessellationLevel = 178;  // 1.0f
constexpr DWORD kMaxTessellationLevel = 179;  // 1.0f
constexpr DWORD kAdaptiveTessZ = 182;         // 1.0f
constexpr DWORD kCcwStencilFail = 186;        // .. 188: D3DSTENCILOP_KEEP
constexpr DWORD kCcwStencilFunc = 189;        // D3DCMP_ALWAYS
constexpr DWORD kColorWriteEnable1 = 190;     // .. 192: 0x0F
constexpr DWORD kBlendFactor = 193;           // 0xFFFFFFFF
constexpr DWORD kSrgbWriteEnable = 194;       // FALSE
constexpr DWORD kDepthBias = 195;             // 0.0f
constexpr DWORD kWrap8 = 198;                 // .. kWrap8 + 7: 0
constexpr DWORD kStencilOpKeep = 1;

// The D3DRS_WRAPn state of texture coordinate set n (0..15).
constexpr DWORD WrapState(DWORD set) { return set < 8 ? kWrap0 + set : kWrap8 + (set - 8); }

}  // namespace pelto::d3d9::undeclared

#endif  // PELTO_PLATFORM_D3D9_UNDECLARED_STATES_H_
