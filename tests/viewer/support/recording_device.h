// A Direct3D 9 device for tests: it records every call in order, keeps the
// state it is given so Get* answers like a real device, and makes textures
// that live in memory. Nothing is drawn.
#ifndef PELTO_TESTS_VIEWER_SUPPORT_RECORDING_DEVICE_H_
#define PELTO_TESTS_VIEWER_SUPPORT_RECORDING_DEVICE_H_

#include <d3d9.h>
#include <pelto_com.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelto::test {

struct DeviceCall {
  std::string name;                 // the method's name, e.g. "SetRenderState"
  std::vector<std::uint64_t> args;  // integer arguments in order
  D3DMATRIX matrix{};               // SetTransform
  D3DLIGHT9 light{};                // SetLight
  D3DMATERIAL9 material{};          // SetMaterial
  const void* pointer = nullptr;    // SetTexture: the texture; DrawPrimitiveUP: the data
  std::vector<std::uint8_t> bytes;  // DrawPrimitiveUP: a copy of the vertex data
};

class MemoryTexture;

// Owned by the test: its last Release does not delete it.
class RecordingDevice final : public ComObject<RecordingDevice, IDirect3DDevice9> {
 public:
  RecordingDevice();
  ~RecordingDevice();

  std::vector<DeviceCall> calls;
  HRESULT begin_scene_result = D3D_OK;  // what BeginScene answers

  // The names of the calls recorded since index `from`.
  std::vector<std::string> Names(std::size_t from = 0) const;
  // The calls named `name`.
  std::vector<DeviceCall> CallsNamed(const std::string& name) const;
  using ComObject::ref_count;
  void LastReleased() {}

  // IUnknown
  HRESULT QueryInterface(REFIID, void** ppv) override;
  ULONG Release() override;  // recorded, then counted as ComObject does

  // IDirect3DDevice9
  HRESULT GetDirect3D(IDirect3D9** ppD3D9) override;
  HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
  HRESULT Present(CONST RECT*, CONST RECT*, HWND, CONST void*) override;
  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                        D3DPOOL Pool, IDirect3DTexture9** ppTexture, HANDLE*) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD Count, CONST D3DRECT*, DWORD Flags, D3DCOLOR Color, float Z,
                DWORD Stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, CONST D3DMATRIX* pMatrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
  HRESULT SetViewport(CONST D3DVIEWPORT9*) override;
  HRESULT GetViewport(D3DVIEWPORT9*) override;
  HRESULT SetMaterial(CONST D3DMATERIAL9* pMaterial) override;
  HRESULT GetMaterial(D3DMATERIAL9* pMaterial) override;
  HRESULT SetLight(DWORD Index, CONST D3DLIGHT9* pLight) override;
  HRESULT GetLight(DWORD Index, D3DLIGHT9* pLight) override;
  HRESULT LightEnable(DWORD Index, BOOL Enable) override;
  HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
  HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
  HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
  HRESULT GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD*) override;
  HRESULT SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override;
  HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override;
  HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                          CONST void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;
  HRESULT SetFVF(DWORD FVF) override;
  HRESULT GetFVF(DWORD* pFVF) override;
  // Buffers: not used by the viewer.
  HRESULT CreateVertexBuffer(UINT, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer9**,
                             HANDLE*) override {
    return E_NOTIMPL;
  }
  HRESULT CreateIndexBuffer(UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DIndexBuffer9**,
                            HANDLE*) override {
    return E_NOTIMPL;
  }
  HRESULT SetStreamSource(UINT, IDirect3DVertexBuffer9*, UINT, UINT) override { return E_NOTIMPL; }
  HRESULT GetStreamSource(UINT, IDirect3DVertexBuffer9**, UINT*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT SetIndices(IDirect3DIndexBuffer9*) override { return E_NOTIMPL; }
  HRESULT GetIndices(IDirect3DIndexBuffer9**) override { return E_NOTIMPL; }
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE, UINT, UINT) override { return E_NOTIMPL; }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE, INT, UINT, UINT, UINT, UINT) override {
    return E_NOTIMPL;
  }
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, UINT, UINT, UINT, CONST void*, D3DFORMAT,
                                 CONST void*, UINT) override {
    return E_NOTIMPL;
  }

 private:
  DeviceCall& Record(const char* name, std::vector<std::uint64_t> args = {});

  std::map<int, D3DMATRIX> transforms_;
  std::map<int, DWORD> render_states_;
  std::map<int, DWORD> sampler_states_;
  std::map<DWORD, D3DLIGHT9> lights_;
  std::map<DWORD, BOOL> light_enabled_;
  D3DMATERIAL9 material_{};
  IDirect3DBaseTexture9* texture_ = nullptr;
  DWORD fvf_ = 0;
};

}  // namespace pelto::test

#endif  // PELTO_TESTS_VIEWER_SUPPORT_RECORDING_DEVICE_H_
