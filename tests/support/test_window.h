// A window for tests that need one, opened the way the viewer opens its own:
// a registered class, 640 x 480 overlapped at (100, 100).
#ifndef PELTO_TESTS_SUPPORT_TEST_WINDOW_H_
#define PELTO_TESTS_SUPPORT_TEST_WINDOW_H_

#include <windows.h>

namespace pelto::test {

// Registers `class_name` with `proc` (a class already registered stays as it
// is) and opens a window of it; null when it cannot.
HWND OpenTestWindow(const char* class_name, WNDPROC proc = DefWindowProcA);

}  // namespace pelto::test

#endif  // PELTO_TESTS_SUPPORT_TEST_WINDOW_H_
