#include "tests/support/test_window.h"

namespace pelto::test {

HWND OpenTestWindow(const char* class_name, WNDPROC proc) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = class_name;
  RegisterClassExA(&wc);  // fails harmlessly when already registered
  return CreateWindowExA(0, class_name, "Pelto test", WS_OVERLAPPEDWINDOW, 100, 100, 640, 480,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace pelto::test
