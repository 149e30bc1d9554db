// X errors on the connection SDL's x11 driver opened. Xlib's default
// handler prints the raw error and ends the process; ours keeps errors about
// our own windows (another client may have destroyed them) for the backend
// to look at, collects errors while a window or GL context is being made so
// that the failure can be told in one line, drops BadWindow about other
// clients' windows, and passes any other error on to the handler it
// replaced. Only once one of our windows is known to be gone (its
// DestroyNotify, or a round trip that fails) is every error dropped: the GL
// driver's requests on the drawables that went with it fail from then on.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_X11_ERRORS_H_
#define PELTO_PLATFORM_BACKENDS_SDL_X11_ERRORS_H_

#include <X11/Xlib.h>

#include <string>

namespace pelto::platform::x11 {

// Puts our handler in place, once; later calls do nothing.
void InstallErrorHandler();

// Errors about `window` are ours from now on, for the life of the process:
// SDL keeps making requests on a window that another client destroyed.
void WatchWindow(Window window);
// A watched window is known to be gone: every X error is dropped from then on.
void WindowLost();
// Whether `window` still exists on `display` (a round trip).
bool WindowExists(Display* display, Window window);

enum class WindowCheck { kAlive, kGone };
// Looks at the errors about `window` that arrived since the last look. With
// none, the window counts as alive without a round trip. Otherwise a round
// trip tells: gone, the window is lost (WindowLost); still there, each kind
// of error (code and request) is reported once per process on one line of
// stderr, and the run goes on.
WindowCheck CheckWindowErrors(Display* display, Window window);

// Collects the errors that arrive while it lives, instead of passing them
// on. Not nestable.
class ErrorCollector {
 public:
  ErrorCollector();
  ~ErrorCollector();
  ErrorCollector(const ErrorCollector&) = delete;
  ErrorCollector& operator=(const ErrorCollector&) = delete;

  // Waits for the server to answer every request made so far.
  void Sync(Display* display);
  bool HasError() const;
  // The first error, as "BadValue in X_GLXCreateContext (GLX)".
  std::string FirstError() const;
};

}  // namespace pelto::platform::x11

#endif  // PELTO_PLATFORM_BACKENDS_SDL_X11_ERRORS_H_
