#include "bench/support/platform_stubs.h"

#include <d3dx9.h>
#include <windows.h>

namespace pelto::bench {
namespace {
int g_held[2] = {0, 0};
}  // namespace

void SetHeldKeys(int first, int second) {
  g_held[0] = first;
  g_held[1] = second;
}

}  // namespace pelto::bench

IDirect3D9* WINAPI Direct3DCreate9(UINT) { return nullptr; }

HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9, LPCSTR, LPDIRECT3DTEXTURE9*) {
  return E_FAIL;
}

SHORT WINAPI GetAsyncKeyState(int vKey) {
  using pelto::bench::g_held;
  const bool held = vKey != 0 && (vKey == g_held[0] || vKey == g_held[1]);
  return held ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}
