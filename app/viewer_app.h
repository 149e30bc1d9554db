// The viewer's application object: forwards to device setup, the frame
// cycle and teardown.
#ifndef PELTO_APP_VIEWER_APP_H_
#define PELTO_APP_VIEWER_APP_H_

#include <windows.h>

#include "app/app_base.h"

class ViewerApp : public AppBase {
 public:
  explicit ViewerApp(HWND hwnd) : m_hwnd(hwnd) {}
  ~ViewerApp() override;

  bool Init() override;
  void Cleanup() override;
  void Frame() override;

  HWND m_hwnd;
};

#endif  // PELTO_APP_VIEWER_APP_H_
