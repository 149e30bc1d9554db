// The painting functions: what waits to be painted and the paint itself.
// There is no GDI: a paint's device context is a handle that names the
// window and draws nothing, and the program draws with Direct3D.
#include <windows.h>

#include "win32/update_regions.h"
#include "win32/window_system.h"

using pelto::platform::WindowSystem;

namespace {

bool IsOurWindow(HWND hwnd) {
  return hwnd != pelto::platform::DesktopWindowHandle() && WindowSystem::Get().IsWindow(hwnd);
}

// One device context per window, distinct from every window handle (those
// are multiples of 4).
HDC PaintContext(HWND hwnd) {
  return reinterpret_cast<HDC>(reinterpret_cast<std::uintptr_t>(hwnd) + 1);
}

void InvalidateOne(HWND hwnd, const RECT* rect, bool erase) {
  RECT client{};
  WindowSystem::Get().GetClientRect(hwnd, &client);
  const RECT area = rect != nullptr ? pelto::platform::IntersectRects(*rect, client) : client;
  WindowSystem::Get().updates().Invalidate(hwnd, area, erase);
}

// Null stands for every window of the program.
BOOL InvalidateWindows(HWND hwnd, const RECT* rect, bool erase) {
  if (hwnd == nullptr) {
    for (const HWND each : WindowSystem::Get().Windows()) InvalidateOne(each, nullptr, erase);
    return TRUE;
  }
  if (!IsOurWindow(hwnd)) return FALSE;
  InvalidateOne(hwnd, rect, erase);
  return TRUE;
}

// The background is erased by the window procedure; true when it says it did.
bool SendErase(HWND hwnd) {
  return WindowSystem::Get().SendMessage(hwnd, WM_ERASEBKGND,
                                         reinterpret_cast<WPARAM>(PaintContext(hwnd)), 0) != 0;
}

}  // namespace

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  return InvalidateWindows(hWnd, lpRect, bErase != FALSE);
}

// As documented, a null window invalidates every window instead.
BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  if (hWnd == nullptr) return InvalidateWindows(nullptr, nullptr, true);
  if (!IsOurWindow(hWnd)) return FALSE;
  WindowSystem::Get().updates().Validate(hWnd, lpRect);
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  if (!IsOurWindow(hWnd)) return FALSE;
  pelto::platform::UpdateRegions& updates = WindowSystem::Get().updates();
  const bool pending = updates.Pending(hWnd);
  if (pending && bErase != FALSE && updates.ErasePending(hWnd) && SendErase(hWnd)) {
    updates.ClearErase(hWnd);
  }
  if (lpRect != nullptr) *lpRect = updates.Bounds(hWnd);
  return pending ? TRUE : FALSE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!IsOurWindow(hWnd) || lpPaint == nullptr) return nullptr;
  pelto::platform::UpdateRegions& updates = WindowSystem::Get().updates();
  *lpPaint = PAINTSTRUCT{};
  lpPaint->hdc = PaintContext(hWnd);
  lpPaint->rcPaint = updates.Bounds(hWnd);
  const bool erase = updates.ErasePending(hWnd);
  updates.Validate(hWnd, nullptr);  // validated now: what the paint draws is up to date
  if (erase) lpPaint->fErase = SendErase(hWnd) ? FALSE : TRUE;
  return lpPaint->hdc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

// Paints at once, without the queue, when something waits to be painted.
BOOL WINAPI UpdateWindow(HWND hWnd) {
  if (!IsOurWindow(hWnd)) return FALSE;
  WindowSystem& system = WindowSystem::Get();
  if (system.IsVisible(hWnd) && system.updates().Pending(hWnd)) {
    system.SendMessage(hWnd, WM_PAINT, 0, 0);
  }
  return TRUE;
}
