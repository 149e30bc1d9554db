// A Direct3D 9 device that draws nothing and keeps only counters, so a
// benchmark of the viewer's frame measures the viewer's own code and not a
// device's. Every call still goes through the virtual interface, as it does
// with the real device. The program tests' stand-in viewer derives from it
// to hand the run a frame at each Present.
#ifndef PELTO_BENCH_SUPPORT_NULL_DEVICE_H_
#define PELTO_BENCH_SUPPORT_NULL_DEVICE_H_

#include <d3d9.h>

#include <cstdint>

namespace pelto::bench {

class NullDevice : public IDirect3DDevice9 {
 public:
  // What the viewer asked for, for checks that a benchmark measured a
  // complete frame.
  std::uint64_t calls = 0;
  std::uint64_t draws = 0;
  std::uint64_t primitives = 0;
  std::uint64_t presents = 0;
  std::uint64_t vertex_checksum = 0;  // sums the first float bits of each draw

  void ResetCounters();

  HRESULT QueryInterface(REFIID, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT GetDirect3D(IDirect3D9** ppD3D9) override;
  HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
  HRESULT Present(CONST RECT*, CONST RECT*, HWND, CONST void*) override;
  HRESULT CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DTexture9**,
                        HANDLE*) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD, CONST D3DRECT*, DWORD, D3DCOLOR, float, DWORD) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, CONST D3DMATRIX* pMatrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
  HRESULT SetViewport(CONST D3DVIEWPORT9*) override;
  HRESULT GetViewport(D3DVIEWPORT9*) override;
  HRESULT SetMaterial(CONST D3DMATERIAL9*) override;
  HRESULT GetMaterial(D3DMATERIAL9*) override;
  HRESULT SetLight(DWORD, CONST D3DLIGHT9*) override;
  HRESULT GetLight(DWORD, D3DLIGHT9*) override;
  HRESULT LightEnable(DWORD, BOOL) override;
  HRESULT GetLightEnable(DWORD, BOOL*) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE, DWORD) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE, DWORD*) override;
  HRESULT GetTexture(DWORD, IDirect3DBaseTexture9**) override;
  HRESULT SetTexture(DWORD, IDirect3DBaseTexture9*) override;
  HRESULT GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD*) override;
  HRESULT SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override;
  HRESULT GetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD*) override;
  HRESULT SetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT PrimitiveCount, CONST void* pVertexStreamZeroData,
                          UINT VertexStreamZeroStride) override;
  HRESULT SetFVF(DWORD) override;
  HRESULT GetFVF(DWORD*) override;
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
  D3DMATRIX transforms_[512] = {};  // indexed by the transform state type
};

}  // namespace pelto::bench

#endif  // PELTO_BENCH_SUPPORT_NULL_DEVICE_H_
