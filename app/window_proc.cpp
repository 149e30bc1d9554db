#include "app/window_proc.h"

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_KEYDOWN:
      // Esc does not destroy the window: it posts WM_DESTROY, whose dispatch
      // ends the loop. The key still goes on to the default handling.
      if (wparam == VK_ESCAPE) PostMessageA(hwnd, WM_DESTROY, 0, 0);
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}
