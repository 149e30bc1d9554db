#include "bench/support/null_device.h"

#include <cstring>
#include <iterator>

namespace pelto::bench {

void NullDevice::ResetCounters() { calls = draws = primitives = presents = vertex_checksum = 0; }

HRESULT NullDevice::QueryInterface(REFIID, void** ppv) {
  *ppv = nullptr;
  return E_NOINTERFACE;
}

HRESULT NullDevice::GetDirect3D(IDirect3D9** ppD3D9) {
  *ppD3D9 = nullptr;
  return D3DERR_INVALIDCALL;
}

HRESULT NullDevice::GetDeviceCaps(D3DCAPS9*) {
  ++calls;
  return D3DERR_INVALIDCALL;
}

HRESULT NullDevice::Present(CONST RECT*, CONST RECT*, HWND, CONST void*) {
  ++calls;
  ++presents;
  return D3D_OK;
}

// Nothing here holds texels: the benchmarks' texture loads fail, as with
// missing image files, and the viewer draws untextured.
HRESULT NullDevice::CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                  IDirect3DTexture9** ppTexture, HANDLE*) {
  *ppTexture = nullptr;
  return D3DERR_INVALIDCALL;
}

HRESULT NullDevice::BeginScene() {
  ++calls;
  return D3D_OK;
}

HRESULT NullDevice::EndScene() {
  ++calls;
  return D3D_OK;
}

HRESULT NullDevice::Clear(DWORD, CONST D3DRECT*, DWORD, D3DCOLOR, float, DWORD) {
  ++calls;
  return D3D_OK;
}

HRESULT NullDevice::SetTransform(D3DTRANSFORMSTATETYPE State, CONST D3DMATRIX* pMatrix) {
  ++calls;
  const auto index = static_cast<std::size_t>(State);
  if (pMatrix == nullptr || index >= std::size(transforms_)) return D3DERR_INVALIDCALL;
  transforms_[index] = *pMatrix;
  return D3D_OK;
}

HRESULT NullDevice::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) {
  const auto index = static_cast<std::size_t>(State);
  if (pMatrix == nullptr || index >= std::size(transforms_)) return D3DERR_INVALIDCALL;
  *pMatrix = transforms_[index];
  return D3D_OK;
}

HRESULT NullDevice::SetViewport(CONST D3DVIEWPORT9*) {
  ++calls;
  return D3D_OK;
}
HRESULT NullDevice::GetViewport(D3DVIEWPORT9*) { return D3DERR_INVALIDCALL; }
HRESULT NullDevice::SetMaterial(CONST D3DMATERIAL9*) {
  ++calls;
  return D3D_OK;
}
HRESULT NullDevice::GetMaterial(D3DMATERIAL9*) { return D3DERR_INVALIDCALL; }
HRESULT NullDevice::SetLight(DWORD, CONST D3DLIGHT9*) {
  ++calls;
  return D3D_OK;
}
HRESULT NullDevice::GetLight(DWORD, D3DLIGHT9*) { return D3DERR_INVALIDCALL; }
HRESULT NullDevice::LightEnable(DWORD, BOOL) {
  ++calls;
  return D3D_OK;
}
HRESULT NullDevice::GetLightEnable(DWORD, BOOL*) { return D3DERR_INVALIDCALL; }
HRESULT NullDevice::SetRenderState(D3DRENDERSTATETYPE, DWORD) {
  ++calls;
  return D3D_OK;
}
HRESULT NullDevice::GetRenderState(D3DRENDERSTATETYPE, DWORD*) { return D3DERR_INVALIDCALL; }
HRESULT NullDevice::GetTexture(DWORD, IDirect3DBaseTexture9**) { return D3DERR_INVALIDCALL; }
HRESULT NullDevice::SetTexture(DWORD, IDirect3DBaseTexture9*) {
  ++calls;
  return D3D_OK;
}
HRESULT NullDevice::GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD*) {
  return D3DERR_INVALIDCALL;
}
HRESULT NullDevice::SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) {
  ++calls;
  return D3D_OK;
}
HRESULT NullDevice::GetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD*) {
  return D3DERR_INVALIDCALL;
}
HRESULT NullDevice::SetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD) {
  ++calls;
  return D3D_OK;
}

HRESULT NullDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT PrimitiveCount,
                                    CONST void* pVertexStreamZeroData, UINT) {
  ++calls;
  ++draws;
  primitives += PrimitiveCount;
  // Reading the data keeps the caller's writes to it from being optimised away.
  if (pVertexStreamZeroData != nullptr) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, pVertexStreamZeroData, sizeof bits);
    vertex_checksum += bits;
  }
  return D3D_OK;
}

HRESULT NullDevice::SetFVF(DWORD) {
  ++calls;
  return D3D_OK;
}
HRESULT NullDevice::GetFVF(DWORD*) { return D3DERR_INVALIDCALL; }

}  // namespace pelto::bench
