// A base for stand-in Direct3D objects: the adapter questions a stand-in
// is never asked answer "not available", so each stand-in writes only the
// calls its test makes.
#ifndef PELTO_TESTS_SUPPORT_UNASKED_DIRECT3D9_H_
#define PELTO_TESTS_SUPPORT_UNASKED_DIRECT3D9_H_

#include <d3d9.h>

namespace pelto::test {

struct UnaskedDirect3D9 : public IDirect3D9 {
  HRESULT GetAdapterIdentifier(UINT, DWORD, D3DADAPTER_IDENTIFIER9*) override {
    return D3DERR_NOTAVAILABLE;
  }
  UINT GetAdapterModeCount(UINT, D3DFORMAT) override { return 0; }
  HRESULT EnumAdapterModes(UINT, D3DFORMAT, UINT, D3DDISPLAYMODE*) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE,
                            D3DFORMAT) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE,
                                     DWORD*) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT GetDeviceCaps(UINT, D3DDEVTYPE, D3DCAPS9*) override { return D3DERR_NOTAVAILABLE; }

 protected:
  ~UnaskedDirect3D9() = default;
};

}  // namespace pelto::test

#endif  // PELTO_TESTS_SUPPORT_UNASKED_DIRECT3D9_H_
