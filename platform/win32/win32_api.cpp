// The Win32 functions the viewer calls, forwarding to the window system.
#include <windows.h>

#include "host/run.h"
#include "win32/window_system.h"

using pelto::platform::WindowSystem;

namespace {
// Any non-null value serves: there are no other modules to tell apart.
const HMODULE kMainModule = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x400000));
}  // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  // Only the program itself is known; named modules (DLLs) are not.
  return lpModuleName == nullptr ? kMainModule : nullptr;
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpwcx) {
  // WindowSystem takes the class by reference, so null has to be answered here, with the failure
  // atom 0.
  return lpwcx != nullptr ? WindowSystem::Get().RegisterClass(*lpwcx) : 0;
}

// The same class without the small icon.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (lpWndClass == nullptr) return 0;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = lpWndClass->style;
  wc.lpfnWndProc = lpWndClass->lpfnWndProc;
  wc.cbClsExtra = lpWndClass->cbClsExtra;
  wc.cbWndExtra = lpWndClass->cbWndExtra;
  wc.hInstance = lpWndClass->hInstance;
  wc.hIcon = lpWndClass->hIcon;
  wc.hCursor = lpWndClass->hCursor;
  wc.hbrBackground = lpWndClass->hbrBackground;
  wc.lpszMenuName = lpWndClass->lpszMenuName;
  wc.lpszClassName = lpWndClass->lpszClassName;
  return WindowSystem::Get().RegisterClass(wc);
}

// Every class belongs to the program itself, so the instance names no other.
BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE) {
  return WindowSystem::Get().UnregisterClass(lpClassName);
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam) {
  // The window procedure already runs inside this call, for WM_CREATE and, with WS_VISIBLE, for
  // WM_SHOWWINDOW. It therefore sees the handle before the caller does.
  return WindowSystem::Get().CreateWindow(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y,
                                          nWidth, nHeight, hWndParent, hMenu, hInstance, lpParam);
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  return WindowSystem::Get().ShowWindow(hWnd, nCmdShow);
}

BOOL WINAPI DestroyWindow(HWND hWnd) { return WindowSystem::Get().DestroyWindow(hWnd); }

HWND WINAPI GetDesktopWindow() { return pelto::platform::DesktopWindowHandle(); }

BOOL WINAPI IsWindow(HWND hWnd) { return WindowSystem::Get().IsWindow(hWnd) ? TRUE : FALSE; }

BOOL WINAPI IsIconic(HWND hWnd) { return WindowSystem::Get().IsIconic(hWnd) ? TRUE : FALSE; }

BOOL WINAPI GetClientRect(HWND hWnd, RECT* lpRect) {
  // FALSE for a null rectangle and for the desktop handle, which has no window record; *lpRect is
  // then left as it was.
  return WindowSystem::Get().GetClientRect(hWnd, lpRect);
}

BOOL WINAPI GetWindowRect(HWND hWnd, RECT* lpRect) {
  return WindowSystem::Get().GetWindowRect(hWnd, lpRect);
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) {
  return WindowSystem::Get().PeekMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  return WindowSystem::Get().GetMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax);
}

// Key messages are not turned into character messages: nothing here reads them.
BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  if (lpMsg == nullptr) return FALSE;
  const UINT m = lpMsg->message;
  // The result only tells key messages from the rest: WM_KEYDOWN gives TRUE, WM_CLOSE gives FALSE.
  return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP ? TRUE : FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  return WindowSystem::Get().DispatchMessage(lpMsg);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return WindowSystem::Get().PostMessage(hWnd, Msg, wParam, lParam);
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return WindowSystem::Get().SendMessage(hWnd, Msg, wParam, lParam);
}

void WINAPI PostQuitMessage(int nExitCode) { WindowSystem::Get().PostQuitMessage(nExitCode); }

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM, LPARAM) {
  switch (Msg) {
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_PAINT: {
      // Validates what waited; nothing is drawn.
      PAINTSTRUCT paint;
      if (BeginPaint(hWnd, &paint) != nullptr) EndPaint(hWnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // The class's brush would fill the client area; the Direct3D device
      // draws all of it, so nothing is filled, but the answer is Windows':
      // erased where the class has a brush.
      return WindowSystem::Get().ClassBackground(hWnd) != nullptr ? 1 : 0;
    default:
      return 0;
  }
}

SHORT WINAPI GetAsyncKeyState(int vKey) {
  return WindowSystem::Get().keys().Query(vKey, pelto::platform::TheRun().presented_frames() + 1);
}
