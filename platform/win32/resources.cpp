// The system's cursors and icons, and the stock objects: handles that a
// window class or a paint can name. Nothing draws with them (there is no
// GDI), so each is a distinct handle and nothing more. The program has no
// resources of its own: a cursor or icon asked of an instance is not found.
#include <windows.h>

#include <cstdint>

namespace {

// Where each kind of handle is numbered from: away from the windows' and
// their device contexts' handles, and from each other.
constexpr std::uintptr_t kCursorHandles = 0x7000000;
constexpr std::uintptr_t kIconHandles = 0x7100000;
constexpr std::uintptr_t kStockObjectHandles = 0x7200000;

bool InRange(LPCSTR name, WORD first, WORD last) {
  const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(name);
  return id >= first && id <= last;
}

bool IsSystemCursor(LPCSTR name) {
  return InRange(name, 32512, 32516) || InRange(name, 32640, 32646) || InRange(name, 32648, 32651);
}

template <typename Handle>
Handle Numbered(std::uintptr_t base, LPCSTR name) {
  return reinterpret_cast<Handle>(base + reinterpret_cast<std::uintptr_t>(name));
}

}  // namespace

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  if (hInstance != nullptr || !IsSystemCursor(lpCursorName)) return nullptr;
  return Numbered<HCURSOR>(kCursorHandles, lpCursorName);
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  if (hInstance != nullptr || !InRange(lpIconName, 32512, 32518)) return nullptr;
  return Numbered<HICON>(kIconHandles, lpIconName);
}

HGDIOBJ WINAPI GetStockObject(int i) {
  if (i < WHITE_BRUSH || i > DC_PEN || i == 9) return nullptr;  // 9 names no object
  return reinterpret_cast<HGDIOBJ>(kStockObjectHandles + static_cast<std::uintptr_t>(i));
}
