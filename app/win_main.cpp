// The process entry: registers the window class, opens the window and runs
// the viewer.
#include <windows.h>

#include <cstdio>

#include "app/viewer_app.h"
#include "app/window_proc.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(WNDCLASSEXA);
  wc.style = CS_CLASSDC;
  wc.lpfnWndProc = WindowProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = nullptr;
  wc.hCursor = nullptr;
  // With no class brush Windows does not erase the client area, so what was presented stays.
  wc.hbrBackground = nullptr;
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "Pelto_D3D";
  wc.hIconSm = nullptr;
  RegisterClassExA(&wc);

  // 640 by 480 is the outer size, frame and title bar included, so the client area is smaller.
  HWND hwnd = CreateWindowExA(WS_EX_LEFT, "Pelto_D3D", "Pelto D3D test", WS_OVERLAPPEDWINDOW, 100,
                              100, 640, 480, GetDesktopWindow(), nullptr, wc.hInstance, nullptr);
  ShowWindow(hwnd, SW_SHOWDEFAULT);
  UpdateWindow(hwnd);

  // The window must exist first, since Init passes this handle to device setup.
  ViewerApp app(hwnd);
  if (app.Run(0, 0) != 0) {
    std::fprintf(stderr, "pelto: could not create the Direct3D device\n");
    return 1;
  }
  return 0;
}
