// The window procedure of the viewer's window class.
#ifndef PELTO_APP_WINDOW_PROC_H_
#define PELTO_APP_WINDOW_PROC_H_

#include <windows.h>

// Esc posts WM_DESTROY to the window; WM_DESTROY posts the quit message.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

#endif  // PELTO_APP_WINDOW_PROC_H_
