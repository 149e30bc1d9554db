// The base of applications: a message loop that renders whenever no window
// message waits. Derived applications supply Init, Cleanup and Frame.
#ifndef PELTO_APP_APP_BASE_H_
#define PELTO_APP_APP_BASE_H_

#include <windows.h>

class AppBase {
 public:
  // Init once; then one message per pass, or a Frame when the queue is empty,
  // until the quit message; then Cleanup once. Returns 0, or 1 when Init
  // failed (Frame is then never called).
  virtual int Run(DWORD unused1, DWORD unused2);
  virtual ~AppBase();
  virtual bool Init();
  virtual void Cleanup();
  virtual void Frame();
};

#endif  // PELTO_APP_APP_BASE_H_
