/*
 * Reads one property of the default root window and reports whether it holds exactly one window
 * ID.
 */
#include "backends/sdl/x11_window_manager.h"

#include <X11/Xatom.h>

namespace pelto::platform::x11 {

bool WindowManagerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;  // never named on this server
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
  // Success alone proves little: a property missing from the root also returns it, with type None
  // and no data.
  const bool runs = status == Success && type == XA_WINDOW && format == 32 && count == 1;
  if (data != nullptr) XFree(data);
  return runs;
}

}  // namespace pelto::platform::x11
