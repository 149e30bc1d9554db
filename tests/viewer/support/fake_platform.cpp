#include "tests/viewer/support/fake_platform.h"

#include <d3dx9.h>

#include <algorithm>

#include "tests/support/unasked_direct3d9.h"

namespace pelto::test {

FakePlatform& Fake() {
  static FakePlatform* fake = new FakePlatform();
  return *fake;
}

void FakePlatform::Reset() {
  queue.clear();
  quit_posted = false;
  log.clear();
  default_handled.clear();
  window_proc = nullptr;
  key_state.clear();
  key_queries.clear();
  create_d3d_succeeds = true;
  create_device_succeeds = true;
  device.calls.clear();
  device.begin_scene_result = D3D_OK;
  d3d_log.clear();
  texture_loads.clear();
  loadable.clear();
  on_frame = nullptr;
}

namespace {

class FakeDirect3D final : public pelto::test::UnaskedDirect3D9 {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override {
    Fake().d3d_log.push_back("Release d3d");
    return 0;
  }
  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override { return E_NOTIMPL; }
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags,
                       D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** out) override {
    auto& fake = Fake();
    fake.d3d_log.push_back("CreateDevice");
    fake.created = {adapter, type, focus, flags, *params};
    if (!fake.create_device_succeeds) return D3DERR_NOTAVAILABLE;
    *out = &fake.device;
    return D3D_OK;
  }
};

FakeDirect3D g_fake_d3d;

}  // namespace

}  // namespace pelto::test

using pelto::test::Fake;

IDirect3D9* WINAPI Direct3DCreate9(UINT version) {
  Fake().d3d_log.push_back("Direct3DCreate9 " + std::to_string(version));
  if (!Fake().create_d3d_succeeds) return nullptr;
  return &pelto::test::g_fake_d3d;
}

HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 device, LPCSTR path,
                                          LPDIRECT3DTEXTURE9* texture) {
  Fake().texture_loads.push_back(path);
  const auto& ok = Fake().loadable;
  if (std::find(ok.begin(), ok.end(), path) == ok.end()) return E_FAIL;
  return device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture, nullptr);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR) { return reinterpret_cast<HMODULE>(0x400000); }

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
  Fake().log.push_back("RegisterClassExA");
  Fake().window_proc = wc->lpfnWndProc;
  return 1;
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU,
                            HINSTANCE, LPVOID) {
  Fake().log.push_back("CreateWindowExA");
  return Fake().window;
}

BOOL WINAPI ShowWindow(HWND, int) { return TRUE; }
BOOL WINAPI UpdateWindow(HWND) { return TRUE; }
HWND WINAPI GetDesktopWindow() { return reinterpret_cast<HWND>(0x10); }

BOOL WINAPI PeekMessageA(LPMSG msg, HWND, UINT, UINT, UINT remove) {
  auto& fake = Fake();
  fake.log.push_back("PeekMessageA");
  if (fake.queue.empty() && !fake.quit_posted) return FALSE;
  if (fake.queue.empty()) {
    *msg = MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
    if (remove & PM_REMOVE) fake.quit_posted = false;
    return TRUE;
  }
  *msg = fake.queue.front();
  if (remove & PM_REMOVE) fake.queue.pop_front();
  return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND, UINT, UINT) {
  auto& fake = Fake();
  fake.log.push_back("GetMessageA");
  if (fake.queue.empty()) {
    // The loop only calls GetMessageA after a peek found a message.
    *msg = MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
    fake.quit_posted = false;
    return FALSE;
  }
  *msg = fake.queue.front();
  fake.queue.pop_front();
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI TranslateMessage(const MSG*) {
  Fake().log.push_back("TranslateMessage");
  return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  Fake().log.push_back("DispatchMessageA " + std::to_string(msg->message));
  return Fake().window_proc != nullptr
             ? Fake().window_proc(msg->hwnd, msg->message, msg->wParam, msg->lParam)
             : 0;
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Fake().log.push_back("PostMessageA " + std::to_string(message));
  Fake().queue.push_back(MSG{hwnd, message, wparam, lparam, 0, {0, 0}});
  return TRUE;
}

void WINAPI PostQuitMessage(int) {
  Fake().log.push_back("PostQuitMessage");
  Fake().quit_posted = true;
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Fake().default_handled.push_back(MSG{hwnd, message, wparam, lparam, 0, {0, 0}});
  return 0;
}

SHORT WINAPI GetAsyncKeyState(int key) {
  auto& fake = Fake();
  fake.key_queries.push_back(key);
  const auto it = fake.key_state.find(key);
  if (it == fake.key_state.end()) return 0;
  const SHORT state = it->second;
  it->second = static_cast<SHORT>(state & ~0x00FF);  // pressed-since-last-query is consumed
  return state;
}
