// The Direct3D object's questions about its one adapter (the GL driver) and
// one device type (HAL): formats, device types, depth-stencil matches,
// multisampling, the adapter's identity and its display modes. Each answer
// agrees with what CreateDevice and CreateTexture accept: windowed devices
// with an X8R8G8B8 or A8R8G8B8 back buffer on the X8R8G8B8 desktop, the
// depth formats of depth_stencil_format.h, textures of those two colour
// formats. Fullscreen is not available, so the adapter lists no modes.
#ifndef PELTO_PLATFORM_D3D9_ADAPTER_QUERIES_H_
#define PELTO_PLATFORM_D3D9_ADAPTER_QUERIES_H_

#include <d3d9.h>

namespace pelto::d3d9 {

// D3D_OK for the default adapter and the HAL; D3DERR_INVALIDCALL for an
// adapter that does not exist or an unknown type; D3DERR_NOTAVAILABLE for
// the reference, software and null devices.
HRESULT CheckAdapterAndType(UINT adapter, D3DDEVTYPE type);

HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                        D3DFORMAT back_buffer_format, BOOL windowed);
HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                          D3DRESOURCETYPE resource, D3DFORMAT format);
HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                               D3DFORMAT render_target_format, D3DFORMAT depth_stencil_format);
HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surface_format,
                                   BOOL windowed, D3DMULTISAMPLE_TYPE samples,
                                   DWORD* quality_levels);
HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier);
UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format);
HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out);
HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps);

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_ADAPTER_QUERIES_H_
