// A stand-in for the viewer, for testing the platform's program behaviour
// (settings, exit codes, screenshots, stats, signals, the window) without the
// Direct3D device: the same WinMain, window procedure and message loop, and a
// "present" that hands the runtime a frame of the client size, as the device
// does. Linked with the real main().
#include <windows.h>

#include <cstdio>
#include <vector>

#include "d3d9/present_hooks.h"

namespace {

HWND g_hwnd = nullptr;

// A frame of the window's client size with a fixed pattern: red rises to
// the right, green downwards, blue is the frame number.
class PatternFrame : public pelto::platform::FrameSource {
 public:
  explicit PatternFrame(long number) : number_(number) {}
  bool ReadRgb(std::vector<std::uint8_t>* rgb, int* width, int* height) override {
    RECT client{};
    if (!GetClientRect(g_hwnd, &client)) return false;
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
  long number_;
};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  if (message == WM_KEYDOWN && wparam == VK_ESCAPE) PostMessageA(hwnd, WM_DESTROY, 0, 0);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void Frame(long number) {
  // Poll the keys as the viewer does.
  for (int vk : {VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN, static_cast<int>('A'), static_cast<int>('Z'),
                 VK_SPACE}) {
    GetAsyncKeyState(vk);
  }
  PatternFrame frame(number);
  pelto::platform::OnFramePresented(frame);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(WNDCLASSEXA);
  wc.style = CS_CLASSDC;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "Pelto_D3D";
  RegisterClassExA(&wc);
  g_hwnd = CreateWindowExA(WS_EX_LEFT, "Pelto_D3D", "Pelto D3D test", WS_OVERLAPPEDWINDOW, 100, 100,
                           640, 480, GetDesktopWindow(), nullptr, wc.hInstance, nullptr);
  ShowWindow(g_hwnd, SW_SHOWDEFAULT);
  UpdateWindow(g_hwnd);
  if (!IsWindow(g_hwnd)) {
    std::fprintf(stderr, "stand-in viewer: no window to draw to\n");
    return 1;
  }
  for (const char* phase : {"context", "shaders", "textures", "map", "first draw"}) {
    pelto::platform::MarkStartupPhase(phase);
  }

  MSG msg{};
  long frames = 0;
  for (;;) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!GetMessageA(&msg, nullptr, 0, 0)) break;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      Frame(++frames);
    }
  }
  return 0;
}
