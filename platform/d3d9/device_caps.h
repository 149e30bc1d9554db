// What the device draws, as D3DCAPS9: every flag and limit claims only what
// a draw gives as Direct3D documents it, so a program that reads the caps
// takes a path the device can draw. The Direct3D object and the device
// answer the same.
//
// Claimed: one texture stage (operations DISABLE..BLENDCURRENTALPHA) with
// one coordinate set; point and linear filtering and mipmaps; wrap, mirror,
// clamp and (not in WebGL 2) border addressing, U and V apart; every depth,
// alpha and stencil function; every stencil operation, two-sided; every
// blend factor as source, all but BOTHSRCALPHA/BOTHINVSRCALPHA (and in
// WebGL 2 SRCALPHASAT) as destination; the five blend operations and
// separate alpha blending; culling either way or none, colour write masks,
// depth write masking;
// Gouraud colour, specular, alpha and fog; vertex, table (z or w) and range
// fog; LOD bias (not in WebGL 2); eight directional, point or spot lights
// with a local viewer and material sources; depth-tested and blended lines.
// Not claimed (and announced when a draw meets it): shaders, more stages,
// anisotropy, MIRRORONCE, point sizes and sprites, clip planes, vertex
// blending, depth bias, w-buffering, dithering, cube and volume textures.
#ifndef PELTO_PLATFORM_D3D9_DEVICE_CAPS_H_
#define PELTO_PLATFORM_D3D9_DEVICE_CAPS_H_

#include <d3d9.h>

namespace pelto::d3d9 {

D3DCAPS9 DeviceCaps();

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_DEVICE_CAPS_H_
