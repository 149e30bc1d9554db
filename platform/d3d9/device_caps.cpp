/*
 * Fills the Direct3D capability record from fixed flag sets and limits, without querying GL, then
 * adjusts three fields for the GL dialect being built. The masks at the top gather flags that two
 * fields share or that cover a whole group of operations. The values have to stay in step with the
 * draw code, which draws a substitute and warns for many states left unclaimed here; a flag added
 * without drawing support would steer programs onto such a path.
 */
#include "d3d9/device_caps.h"

#include "d3d9/device_state.h"
#include "d3d9/texture.h"
#include "gl/gl_dialect.h"

namespace pelto::d3d9 {
namespace {

// The draw code maps these functions by offset: D3DCMP_LESS (2) becomes GL_NEVER + 1, which is
// GL_LESS.
constexpr DWORD kAllCompareFuncs =
    D3DPCMPCAPS_NEVER | D3DPCMPCAPS_LESS | D3DPCMPCAPS_EQUAL | D3DPCMPCAPS_LESSEQUAL |
    D3DPCMPCAPS_GREATER | D3DPCMPCAPS_NOTEQUAL | D3DPCMPCAPS_GREATEREQUAL | D3DPCMPCAPS_ALWAYS;

// Factors GL takes on either side.
constexpr DWORD kBlendFactorsBothSides =
    D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCCOLOR | D3DPBLENDCAPS_INVSRCCOLOR |
    D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA | D3DPBLENDCAPS_DESTALPHA |
    D3DPBLENDCAPS_INVDESTALPHA | D3DPBLENDCAPS_DESTCOLOR | D3DPBLENDCAPS_INVDESTCOLOR |
    D3DPBLENDCAPS_BLENDFACTOR;

constexpr DWORD kAllStencilOps =
    D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_ZERO | D3DSTENCILCAPS_REPLACE | D3DSTENCILCAPS_INCRSAT |
    D3DSTENCILCAPS_DECRSAT | D3DSTENCILCAPS_INVERT | D3DSTENCILCAPS_INCR | D3DSTENCILCAPS_DECR;

// D3DTOP_DISABLE (bit 0) .. D3DTOP_BLENDCURRENTALPHA (bit 15).
constexpr DWORD kStageZeroOps = 0x0000FFFFu;

}  // namespace

D3DCAPS9 DeviceCaps() {
  // Zeroed first, so a field or flag not set below claims nothing.
  D3DCAPS9 c{};
  c.DeviceType = D3DDEVTYPE_HAL;
  c.AdapterOrdinal = D3DADAPTER_DEFAULT;
  c.Caps2 = D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANAUTOGENMIPMAP;
  c.PresentationIntervals = D3DPRESENT_INTERVAL_ONE;
  c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_PUREDEVICE |
              D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMITIVES2 |
              D3DDEVCAPS_DRAWPRIMITIVES2EX;
  c.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                        D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE |
                        D3DPMISCCAPS_BLENDOP | D3DPMISCCAPS_SEPARATEALPHABLEND;
  c.RasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE |
                 D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_ZFOG | D3DPRASTERCAPS_WFOG;
  // ApplySampler sets the bias only where the dialect has one; elsewhere the state is ignored with
  // a warning.
  if (gl::kDialect.lod_bias) c.RasterCaps |= D3DPRASTERCAPS_MIPMAPLODBIAS;
  c.ZCmpCaps = kAllCompareFuncs;
  c.AlphaCmpCaps = kAllCompareFuncs;
  // The two BOTH factors are claimed for the source only: BlendPair reads them there and sets both
  // GL factors, while as destination they become ONE.
  c.SrcBlendCaps = kBlendFactorsBothSides | D3DPBLENDCAPS_SRCALPHASAT | D3DPBLENDCAPS_BOTHSRCALPHA |
                   D3DPBLENDCAPS_BOTHINVSRCALPHA;
  c.DestBlendCaps = kBlendFactorsBothSides;
  // Without this dialect feature a SRCALPHASAT destination is drawn as ONE, so the flag stays off.
  if (gl::kDialect.saturate_as_destination) c.DestBlendCaps |= D3DPBLENDCAPS_SRCALPHASAT;
  c.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB |
                D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
  // Any size (no POW2 restriction), alpha in textures, mipmaps.
  c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP |
                  D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE;
  c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                        D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR |
                        D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
  c.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                         D3DPTADDRESSCAPS_INDEPENDENTUV;
  // Where there is no border colour, border addressing falls back to clamping.
  if (gl::kDialect.border_color) c.TextureAddressCaps |= D3DPTADDRESSCAPS_BORDER;
  c.LineCaps = D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND;
  c.MaxTextureWidth = kMaxTextureSize;
  c.MaxTextureHeight = kMaxTextureSize;
  c.MaxTextureRepeat = 8192;
  c.MaxTextureAspectRatio = kMaxTextureSize;
  // 1 means no anisotropy; the draw code treats D3DTEXF_ANISOTROPIC as linear.
  c.MaxAnisotropy = 1;
  c.MaxVertexW = 1e10f;
  c.StencilCaps = kAllStencilOps | D3DSTENCILCAPS_TWOSIDED;
  c.FVFCaps = 1;  // texture coordinate sets drawn
  // Operation n is bit n - 1, so 0xFFFF covers 1 to 16 and leaves out D3DTOP_PREMODULATE (17),
  // which is drawn as MODULATE.
  c.TextureOpCaps = kStageZeroOps;
  c.MaxTextureBlendStages = 1;
  c.MaxSimultaneousTextures = 1;
  c.VertexProcessingCaps = D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                           D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
  c.MaxActiveLights = kMaxActiveLights;
  c.MaxPointSize = 1.0f;  // no point size control
  c.MaxPrimitiveCount = 0xFFFFF;
  // 65535 is the highest 16-bit index; Direct3D programs read this limit as no support for 32-bit
  // indices.
  c.MaxVertexIndex = 0xFFFF;
  c.MaxStreams = 1;
  c.MaxStreamStride = 1024;
  // The macro sets marker bits in the high word, so this is 0xFFFE0000 rather than zero and
  // compares below D3DVS_VERSION(1, 1).
  c.VertexShaderVersion = D3DVS_VERSION(0, 0);
  c.PixelShaderVersion = D3DPS_VERSION(0, 0);
  c.NumberOfAdaptersInGroup = 1;
  c.NumSimultaneousRTs = 1;
  return c;
}

}  // namespace pelto::d3d9
