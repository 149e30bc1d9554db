// Window classes and windows. What Windows does that is left out: child
// windows, menus, GDI drawing (the Direct3D device draws the client area;
// painting is only the WM_PAINT messages, win32/window_paint.cpp),
// non-client messages, and window positions chosen by CW_USEDEFAULT (they
// become (0, 0) and 640 x 480).
#include "win32/window_system.h"

#include <strings.h>

#include <cstdio>

#include "host/run.h"

namespace pelto::platform {
namespace {

// Handles are plain numbers, not addresses. Windows count up from 0x20000 in steps of 4, so the
// third one is 0x20008, above the desktop's 0x10010. The desktop's handle has no entry in
// windows_: IsWindow accepts it by a test of its own, while Find returns null for it.
constexpr std::uintptr_t kDesktopHandle = 0x10010;
constexpr std::uintptr_t kFirstWindowHandle = 0x20000;
constexpr std::uintptr_t kWindowHandleStep = 4;
constexpr ATOM kFirstClassAtom = 0xC000;  // where Windows numbers registered classes

// A class name given as an atom (MAKEINTATOM) rather than a string.
bool IsAtom(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) < 0x10000; }

int DefaultIfUnset(int value, int fallback) { return value == CW_USEDEFAULT ? fallback : value; }

}  // namespace

HWND DesktopWindowHandle() { return reinterpret_cast<HWND>(kDesktopHandle); }

// The instance is built at the first call, and its constructor reads the key script from
// CurrentSettings(), so the settings have to be in place before anything calls this.
WindowSystem& WindowSystem::Get() {
  static WindowSystem system;
  return system;
}

WindowSystem::WindowSystem() { keys_.SetScript(CurrentSettings().keys); }

// Each failure returns 0 and leaves classes_ as it was. The name is copied into the record, so the
// caller's string need not outlive the call.
ATOM WindowSystem::RegisterClass(const WNDCLASSEXA& wc) {
  if (wc.cbSize != sizeof(WNDCLASSEXA) || wc.lpfnWndProc == nullptr ||
      wc.lpszClassName == nullptr || IsAtom(wc.lpszClassName) || wc.lpszClassName[0] == '\0') {
    return 0;
  }
  // FindClass ignores case, so "Viewer" and "VIEWER" count as the same class.
  if (FindClass(wc.lpszClassName) != nullptr) return 0;  // already registered
  WindowClassRecord record;
  record.atom = FreeClassAtom();
  if (record.atom == 0) return 0;  // atoms run out, as on Windows
  record.name = wc.lpszClassName;
  record.proc = wc.lpfnWndProc;
  record.style = wc.style;
  record.instance = wc.hInstance;
  record.background = wc.hbrBackground;
  classes_.push_back(record);
  return record.atom;
}

// Tries each atom from 0xC000 to 0xFFFF against all classes, so the atom of an unregistered class
// is given out again: with 0xC000 and 0xC002 in use the answer is 0xC001.
ATOM WindowSystem::FreeClassAtom() const {
  for (ATOM atom = kFirstClassAtom; atom != 0; ++atom) {  // ends where ATOM wraps to 0
    bool used = false;
    for (const WindowClassRecord& record : classes_) used = used || record.atom == atom;
    if (!used) return atom;
  }
  return 0;
}

BOOL WindowSystem::UnregisterClass(LPCSTR class_name) {
  const WindowClassRecord* window_class = FindClass(class_name);
  if (window_class == nullptr) return FALSE;
  for (const auto& [hwnd, record] : windows_) {
    // The atom may go to another class later. A window left behind with it would then be taken for
    // one of that class, for instance by ClassBackground.
    if (record.class_atom == window_class->atom) return FALSE;
  }
  // FindClass returned a pointer into classes_ itself, so the subtraction gives the element's
  // index. The pointer must not be used after the erase.
  classes_.erase(classes_.begin() + (window_class - classes_.data()));
  return TRUE;
}

// The result points into classes_ and holds only until a class is added or removed.
const WindowClassRecord* WindowSystem::FindClass(LPCSTR class_name) const {
  if (class_name == nullptr) return nullptr;
  for (const WindowClassRecord& record : classes_) {
    // The atom test comes first because an atom is a small number in a pointer's place; strcasecmp
    // would read memory at that address.
    if (IsAtom(class_name) ? record.atom == reinterpret_cast<std::uintptr_t>(class_name)
                           : strcasecmp(record.name.c_str(), class_name) == 0) {
      return &record;
    }
  }
  return nullptr;
}

// A map's entries stay where they are when others come or go, so the pointer holds until this
// window itself is erased.
WindowRecord* WindowSystem::Find(HWND hwnd) {
  const auto it = windows_.find(hwnd);
  return it != windows_.end() ? &it->second : nullptr;
}

bool WindowSystem::IsWindow(HWND hwnd) const {
  return hwnd == DesktopWindowHandle() || windows_.count(hwnd) != 0;
}

HWND WindowSystem::CreateWindow(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x,
                                int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID param) {
  const WindowClassRecord* window_class = FindClass(class_name);
  if (window_class == nullptr) return nullptr;
  if (parent != nullptr && !IsWindow(parent)) return nullptr;

  WindowParams params;
  params.title = title != nullptr ? title : "";
  params.x = DefaultIfUnset(x, 0);
  params.y = DefaultIfUnset(y, 0);
  // An unset width decides both sizes: CW_USEDEFAULT with height 200 gives 640 x 480.
  // CW_USEDEFAULT as the height alone is a negative number and becomes 0.
  params.width = width == CW_USEDEFAULT ? 640 : (width > 0 ? width : 0);
  params.height = width == CW_USEDEFAULT ? 480 : (height > 0 ? height : 0);
  params.resizable = (style & WS_THICKFRAME) != 0;

  // Only the first window starts the backend. An entry reaches windows_ only after this, so
  // methods that have found a window use backend_ without a null check.
  if (backend_ == nullptr) {
    backend_ = TheRun().StartWindowBackend(params);
    if (backend_ == nullptr) return nullptr;  // no backend chosen
  }

  // The number is used up even if opening fails, so a failed window's handle is not given to the
  // next one.
  const HWND hwnd = reinterpret_cast<HWND>(kFirstWindowHandle + kWindowHandleStep * next_window_++);
  std::string error;
  if (!backend_->OpenWindow(hwnd, params, &error)) {
    std::fprintf(stderr, "pelto: cannot create the window \"%s\": %s\n", params.title.c_str(),
                 error.c_str());
    return nullptr;
  }
  // The window is recorded before WM_CREATE, so its procedure can already call functions such as
  // GetClientRect on it. Class data is copied here too, since the procedure may register classes
  // and move the elements window_class points at.
  WindowRecord& record = windows_[hwnd];
  record.class_atom = window_class->atom;
  record.proc = window_class->proc;
  // Whether the window shows is kept in record.visible, which starts false; ShowWindow below acts
  // on WS_VISIBLE. WM_CREATE still gets the full style.
  record.style = style & ~static_cast<DWORD>(WS_VISIBLE);

  CREATESTRUCTA create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cy = params.height;
  create.cx = params.width;
  create.y = params.y;
  create.x = params.x;
  create.style = static_cast<LONG>(style);
  create.lpszName = title;
  create.lpszClass = class_name;
  create.dwExStyle = ex_style;
  // The procedure may destroy the window in here, which erases its entry, so `record` must not be
  // used from this point on.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);  // the procedure refused the window
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;  // destroyed while being created
  if ((style & WS_VISIBLE) != 0) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

// Returns whether the window was visible before, not whether the call worked: showing a hidden
// window gives FALSE.
BOOL WindowSystem::ShowWindow(HWND hwnd, int show_cmd) {
  WindowRecord* record = Find(hwnd);
  if (record == nullptr) return FALSE;
  const bool was_visible = record->visible;
  const bool visible = show_cmd != SW_HIDE;
  if (visible != was_visible) {
    record->visible = visible;
    backend_->SetVisible(hwnd, visible);
    SendMessage(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, so it is looked up again by handle
    // and `record` is left alone.
    if (visible && IsWindow(hwnd)) InvalidateClient(hwnd);  // a window that shows is painted
  }
  if (show_cmd == SW_MINIMIZE || show_cmd == SW_SHOWMINIMIZED) backend_->Minimize(hwnd);
  return was_visible ? TRUE : FALSE;
}

// The entry stays in windows_ until WM_DESTROY has been handled, so the procedure can still query
// the window. Only then do the backend's window, the entry and the waiting update region go.
BOOL WindowSystem::DestroyWindow(HWND hwnd) {
  WindowRecord* record = Find(hwnd);
  if (record == nullptr) return FALSE;
  // Without this a nested call would send WM_DESTROY again and erase the entry the outer call is
  // still working on.
  if (record->destroying) return TRUE;  // DestroyWindow from inside its own WM_DESTROY
  record->destroying = true;
  if (record->visible) backend_->SetVisible(hwnd, false);
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  backend_->CloseWindow(hwnd);
  windows_.erase(hwnd);
  updates_.Forget(hwnd);
  return TRUE;
}

bool WindowSystem::IsIconic(HWND hwnd) {
  const WindowRecord* record = Find(hwnd);
  return record != nullptr && record->minimized;
}

BOOL WindowSystem::GetClientRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr || Find(hwnd) == nullptr) return FALSE;
  int width = 0;
  int height = 0;
  backend_->GetClientSize(hwnd, &width, &height);
  *rect = RECT{0, 0, width, height};
  return TRUE;
}

bool WindowSystem::IsVisible(HWND hwnd) {
  const WindowRecord* record = Find(hwnd);
  return record != nullptr && record->visible;
}

// Returns a copy, so a caller may destroy windows while walking through it.
std::vector<HWND> WindowSystem::Windows() const {
  std::vector<HWND> handles;
  for (const auto& [hwnd, record] : windows_) handles.push_back(hwnd);
  return handles;
}

HBRUSH WindowSystem::ClassBackground(HWND hwnd) {
  const WindowRecord* record = Find(hwnd);
  if (record == nullptr) return nullptr;
  for (const WindowClassRecord& window_class : classes_) {
    if (window_class.atom == record->class_atom) return window_class.background;
  }
  return nullptr;
}

BOOL WindowSystem::GetWindowRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr || Find(hwnd) == nullptr) return FALSE;
  backend_->GetWindowRect(hwnd, rect);
  return TRUE;
}

}  // namespace pelto::platform
