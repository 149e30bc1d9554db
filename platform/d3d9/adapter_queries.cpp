#include "d3d9/adapter_queries.h"

#include <cstring>
#include <string>

#include "d3d9/depth_stencil_format.h"
#include "d3d9/device_caps.h"

namespace pelto::d3d9 {
namespace {

constexpr D3DFORMAT kDesktopFormat = D3DFMT_X8R8G8B8;

bool IsColourFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

bool IsDepthStencilFormat(D3DFORMAT format) {
  DepthStencilStorage storage;
  std::string why;
  return DepthStencilStorageFor(format, &storage, &why);
}

// What CheckDeviceFormat may ask of a texture: its usages and the queries
// it passes (filtering past point, wrapping and mipmaps).
constexpr DWORD kTextureUsage =
    D3DUSAGE_DYNAMIC | D3DUSAGE_AUTOGENMIPMAP | D3DUSAGE_QUERY_FILTER | D3DUSAGE_QUERY_WRAPANDMIP;

void CopyText(char* to, std::size_t size, const char* text) {
  std::strncpy(to, text, size - 1);
  to[size - 1] = '\0';
}

}  // namespace

HRESULT CheckAdapterAndType(UINT adapter, D3DDEVTYPE type) {
  if (adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
  if (type == D3DDEVTYPE_HAL) return D3D_OK;
  return type == D3DDEVTYPE_REF || type == D3DDEVTYPE_SW || type == D3DDEVTYPE_NULLREF
             ? D3DERR_NOTAVAILABLE
             : D3DERR_INVALIDCALL;
}

HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                        D3DFORMAT back_buffer_format, BOOL windowed) {
  const HRESULT hr = CheckAdapterAndType(adapter, type);
  if (FAILED(hr)) return hr;
  if (!windowed || adapter_format != kDesktopFormat) return D3DERR_NOTAVAILABLE;
  // Windowed, the back buffer may be left to the device.
  if (back_buffer_format != D3DFMT_UNKNOWN && !IsColourFormat(back_buffer_format)) {
    return D3DERR_NOTAVAILABLE;
  }
  return D3D_OK;
}

HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                          D3DRESOURCETYPE resource, D3DFORMAT format) {
  const HRESULT hr = CheckAdapterAndType(adapter, type);
  if (FAILED(hr)) return hr;
  if (adapter_format != kDesktopFormat) return D3DERR_NOTAVAILABLE;
  if (resource == D3DRTYPE_SURFACE && usage == D3DUSAGE_DEPTHSTENCIL) {
    return IsDepthStencilFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  if (resource == D3DRTYPE_TEXTURE && (usage & ~kTextureUsage) == 0 && IsColourFormat(format)) {
    return D3D_OK;
  }
  // No render targets but the back buffer, no surfaces of their own, no
  // cube or volume textures, no vertex or index buffers to ask about.
  return D3DERR_NOTAVAILABLE;
}

HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                               D3DFORMAT render_target_format, D3DFORMAT depth_stencil_format) {
  const HRESULT hr = CheckAdapterAndType(adapter, type);
  if (FAILED(hr)) return hr;
  if (adapter_format != kDesktopFormat || !IsColourFormat(render_target_format) ||
      !IsDepthStencilFormat(depth_stencil_format)) {
    return D3DERR_NOTAVAILABLE;
  }
  return D3D_OK;
}

HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surface_format, BOOL,
                                   D3DMULTISAMPLE_TYPE samples, DWORD* quality_levels) {
  const HRESULT hr = CheckAdapterAndType(adapter, type);
  if (FAILED(hr)) return hr;
  const bool known = IsColourFormat(surface_format) || IsDepthStencilFormat(surface_format);
  if (!known || samples != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
  if (quality_levels != nullptr) *quality_levels = 1;
  return D3D_OK;
}

HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) {
  if (adapter != D3DADAPTER_DEFAULT || identifier == nullptr) return D3DERR_INVALIDCALL;
  *identifier = D3DADAPTER_IDENTIFIER9{};
  CopyText(identifier->Driver, sizeof identifier->Driver, "pelto");
  CopyText(identifier->Description, sizeof identifier->Description,
           "pelto Direct3D 9 on OpenGL 3.3 / WebGL 2");
  CopyText(identifier->DeviceName, sizeof identifier->DeviceName, "\\\\.\\DISPLAY1");
  // No vendor or device numbers: 0 is the documented "unknown".
  // {6A9B5E70-3C1D-4C4B-9E1A-70656C746F31}, this adapter's own.
  identifier->DeviceIdentifier = {
      0x6A9B5E70, 0x3C1D, 0x4C4B, {0x9E, 0x1A, 0x70, 0x65, 0x6C, 0x74, 0x6F, 0x31}};
  identifier->WHQLLevel = 0;  // not certified
  return D3D_OK;
}

UINT GetAdapterModeCount(UINT, D3DFORMAT) { return 0; }

// There is no mode to list: every index is past the end.
HRESULT EnumAdapterModes(UINT, D3DFORMAT, UINT, D3DDISPLAYMODE*) { return D3DERR_INVALIDCALL; }

HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
  if (caps == nullptr) return D3DERR_INVALIDCALL;
  const HRESULT hr = CheckAdapterAndType(adapter, type);
  if (FAILED(hr)) return hr;
  *caps = DeviceCaps();
  return D3D_OK;
}

}  // namespace pelto::d3d9
