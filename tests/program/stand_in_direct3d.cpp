// The stand-in viewer's Direct3D. The stand-in is the viewer's own WinMain,
// window procedure, message loop and frame (all of app/, render/, scene/ and
// world/) linked with the real platform and main(), but with this Direct3D
// in the place of the platform's: its device draws nothing (the benchmarks'
// null device) and at each Present hands the run a frame of the window's
// client size with a fixed pattern, as the real device hands it the back
// buffer. So the platform's program behaviour (settings, exit codes,
// screenshots, stats, signals, the window) is tested without the GL device.
#include <d3d9.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "bench/support/null_device.h"
#include "host/run.h"
#include "tests/support/unasked_direct3d9.h"

namespace {

// A frame of the window's client size: red rises to the right, green
// downwards, blue is the frame number.
class PatternFrame : public pelto::platform::FrameSource {
 public:
  PatternFrame(HWND hwnd, std::uint64_t number) : hwnd_(hwnd), number_(number) {}
  bool ReadRgb(std::vector<std::uint8_t>* rgb, int* width, int* height) override {
    RECT client{};
    if (!GetClientRect(hwnd_, &client) || client.right < 2 || client.bottom < 2) return false;
    *width = client.right;
    *height = client.bottom;
    rgb->resize(static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height) * 3);
    std::size_t i = 0;
    for (int y = 0; y < *height; ++y) {
      for (int x = 0; x < *width; ++x) {
        (*rgb)[i++] = static_cast<std::uint8_t>(x * 255 / (*width - 1));
        (*rgb)[i++] = static_cast<std::uint8_t>(y * 255 / (*height - 1));
        (*rgb)[i++] = static_cast<std::uint8_t>(number_);
      }
    }
    return true;
  }

 private:
  HWND hwnd_;
  std::uint64_t number_;
};

class PatternDevice : public pelto::bench::NullDevice {
 public:
  void AttachTo(HWND hwnd) { hwnd_ = hwnd; }

  HRESULT Present(CONST RECT* source, CONST RECT* dest, HWND window, CONST void* dirty) override {
    NullDevice::Present(source, dest, window, dirty);
    if (presents == 1) pelto::platform::MarkStartupPhase("first_draw");
    PatternFrame frame(hwnd_, presents);
    pelto::platform::TheRun().FramePresented(frame, false);
    return D3D_OK;
  }

 private:
  HWND hwnd_ = nullptr;
};

class PatternDirect3D final : public pelto::test::UnaskedDirect3D9 {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // One object for the whole process: the counts do not govern its life.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 0; }
  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override { return E_NOTIMPL; }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE, HWND focus, DWORD, D3DPRESENT_PARAMETERS* params,
                       IDirect3DDevice9** device) override {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != D3DADAPTER_DEFAULT || params == nullptr || !IsWindow(focus)) {
      return D3DERR_INVALIDCALL;
    }
    pelto::platform::MarkStartupPhase("device");
    device_.AttachTo(focus);
    *device = &device_;
    return D3D_OK;
  }

 private:
  PatternDevice device_;
};

PatternDirect3D g_direct3d;

}  // namespace

IDirect3D9* WINAPI Direct3DCreate9(UINT sdk_version) {
  return sdk_version == D3D_SDK_VERSION ? &g_direct3d : nullptr;
}
