#include "app/app_base.h"

int AppBase::Run(DWORD, DWORD) {
  if (!Init()) {
    // Nothing to draw with: the frame cycle needs the device on every frame.
    Cleanup();
    return 1;
  }
  MSG msg{};
  for (;;) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // A message waits, so this never blocks.
      if (!GetMessageA(&msg, nullptr, 0, 0)) break;  // WM_QUIT
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      Frame();
    }
  }
  Cleanup();
  return 0;
}

AppBase::~AppBase() = default;

bool AppBase::Init() { return false; }

void AppBase::Cleanup() {}

void AppBase::Frame() {}
