// A device that only creates textures: each level is plain memory with a
// padded pitch, so a test can read back what a loader wrote and see that it
// kept to the pitch. Every other device call answers E_NOTIMPL.
#ifndef PELTO_TESTS_PLATFORM_D3DX9_FAKE_TEXTURE_DEVICE_H_
#define PELTO_TESTS_PLATFORM_D3DX9_FAKE_TEXTURE_DEVICE_H_

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace pelto::test {

// Stands in for a Direct3D 9 device and its textures, with each level held in ordinary memory a
// test can inspect. A test adjusts the device's public settings, runs the loader on it, then
// examines the recorded creation calls and the texture it got back. Textures are reference counted
// and refer to the device by plain pointer, while the device's own AddRef and Release count
// nothing. The test therefore owns the device and must keep it alive for as long as its textures.
class FakeTextureDevice;

// Tests reach the extra accessors by casting the interface pointer the loader returned down to
// this class, which is valid only for a texture that came from FakeTextureDevice.
class FakeTexture final : public IDirect3DTexture9 {
 public:
  // Bytes after each row that a loader must leave alone.
  static constexpr std::uint8_t kPaddingByte = 0xCD;

  // One mip level. Rows are pitch bytes apart, not width x 4: with 32-bit texels and 12 bytes of
  // padding, a level 2 texels wide has a pitch of 2 x 4 + 12 = 20, so its second row starts at
  // byte 20.
  struct LevelData {
    UINT width;
    UINT height;
    INT pitch;
    std::vector<std::uint8_t> bytes;
    bool locked = false;
    // The locked flag reads false both before the first lock and after an unlock; the count tells
    // those two apart.
    int lock_count = 0;
  };

  FakeTexture(FakeTextureDevice* device, UINT width, UINT height, UINT levels, D3DFORMAT format);

  // The A8R8G8B8 / X8R8G8B8 word at (x, y) of a level.
  std::uint32_t Texel(UINT level, UINT x, UINT y) const;
  // True when no padding byte of any level was overwritten.
  bool PaddingIntact() const;
  // The reference points into the texture itself, so it must not be used after the last Release.
  const std::vector<LevelData>& levels() const { return levels_; }
  D3DFORMAT format() const { return format_; }

  HRESULT QueryInterface(REFIID, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  // Counts the levels held here. The number the loader asked for is in CreateCall::levels.
  DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
  HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
  HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect,
                   DWORD Flags) override;
  HRESULT UnlockRect(UINT Level) override;

 private:
  // Private so that a texture cannot live on the stack or be deleted from outside; its life ends
  // through Release.
  ~FakeTexture() = default;

  // Not a counted reference: the texture does not keep the device alive.
  FakeTextureDevice* device_;
  // Starts at 1 because, as usual in COM, creation hands the caller a reference, which one Release
  // balances.
  ULONG references_ = 1;
  D3DFORMAT format_;
  std::vector<LevelData> levels_;
};

// Overrides the whole interface so that it can be created as a plain object, as the test fixture
// does. The calls a texture loader has no need of return E_NOTIMPL, a failure code, so a loader
// that begins to depend on one sees an error and not a false success.
class FakeTextureDevice final : public IDirect3DDevice9 {
 public:
  // The arguments of one CreateTexture call as the loader passed them. An empty list shows that a
  // file was turned down before the device was asked for anything.
  struct CreateCall {
    UINT width;
    UINT height;
    UINT levels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
  };

  // Settings a test may change.
  HRESULT create_result = D3D_OK;  // a failure makes CreateTexture fail
  // The default of -1 matches no level, so no lock is made to fail.
  int fail_lock_at_level = -1;     // LockRect of that level fails
  // Kept above zero so that a loader which steps by width x 4 instead of the pitch puts its second
  // row in the wrong place and overwrites padding.
  INT pitch_padding = 12;          // bytes of padding after each row

  // What the device saw.
  std::vector<CreateCall> create_calls;
  // Expected to be 0 again after a failed load or once the test has released its textures;
  // anything else is a leak.
  int live_textures = 0;

  HRESULT QueryInterface(REFIID, void** ppv) override;
  // A constant, since the device belongs to the test and no count decides when it is destroyed.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetDirect3D(IDirect3D9**) override { return E_NOTIMPL; }
  HRESULT GetDeviceCaps(D3DCAPS9*) override { return E_NOTIMPL; }
  HRESULT Present(CONST RECT*, CONST RECT*, HWND, CONST void*) override { return E_NOTIMPL; }
  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                        D3DPOOL Pool, IDirect3DTexture9** ppTexture,
                        HANDLE* pSharedHandle) override;
  HRESULT BeginScene() override { return E_NOTIMPL; }
  HRESULT EndScene() override { return E_NOTIMPL; }
  HRESULT Clear(DWORD, CONST D3DRECT*, DWORD, D3DCOLOR, float, DWORD) override { return E_NOTIMPL; }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE, CONST D3DMATRIX*) override { return E_NOTIMPL; }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE, D3DMATRIX*) override { return E_NOTIMPL; }
  HRESULT SetViewport(CONST D3DVIEWPORT9*) override { return E_NOTIMPL; }
  HRESULT GetViewport(D3DVIEWPORT9*) override { return E_NOTIMPL; }
  HRESULT SetMaterial(CONST D3DMATERIAL9*) override { return E_NOTIMPL; }
  HRESULT GetMaterial(D3DMATERIAL9*) override { return E_NOTIMPL; }
  HRESULT SetLight(DWORD, CONST D3DLIGHT9*) override { return E_NOTIMPL; }
  HRESULT GetLight(DWORD, D3DLIGHT9*) override { return E_NOTIMPL; }
  HRESULT LightEnable(DWORD, BOOL) override { return E_NOTIMPL; }
  HRESULT GetLightEnable(DWORD, BOOL*) override { return E_NOTIMPL; }
  HRESULT SetRenderState(D3DRENDERSTATETYPE, DWORD) override { return E_NOTIMPL; }
  HRESULT GetRenderState(D3DRENDERSTATETYPE, DWORD*) override { return E_NOTIMPL; }
  HRESULT GetTexture(DWORD, IDirect3DBaseTexture9**) override { return E_NOTIMPL; }
  HRESULT SetTexture(DWORD, IDirect3DBaseTexture9*) override { return E_NOTIMPL; }
  HRESULT GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT GetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD*) override { return E_NOTIMPL; }
  HRESULT SetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD) override { return E_NOTIMPL; }
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, CONST void*, UINT) override { return E_NOTIMPL; }
  HRESULT SetFVF(DWORD) override { return E_NOTIMPL; }
  HRESULT GetFVF(DWORD*) override { return E_NOTIMPL; }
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
};

}  // namespace pelto::test

#endif  // PELTO_TESTS_PLATFORM_D3DX9_FAKE_TEXTURE_DEVICE_H_
