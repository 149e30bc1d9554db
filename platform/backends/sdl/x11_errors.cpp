#include "backends/sdl/x11_errors.h"

#include <cstdio>
#include <set>
#include <string>

namespace pelto::platform::x11 {
namespace {

// Xlib's handler is one function for the whole process, so is its state.
struct HandlerState {
  XErrorHandler previous = nullptr;
  bool installed = false;
  std::set<XID> watched;
  std::set<XID> errored;  // watched windows with an error since the last look
  bool window_lost = false;
  bool collecting = false;
  bool collected = false;
  Display* display = nullptr;  // of the first collected error
  XErrorEvent first{};
};

HandlerState& State() {
  static HandlerState state;
  return state;
}

// Runs inside Xlib: it must not make requests on the connection.
int HandleError(Display* display, XErrorEvent* event) {
  HandlerState& s = State();
  if (s.watched.count(event->resourceid) != 0) {
    s.errored.insert(event->resourceid);
    s.window_lost = true;
    return 0;
  }
  // Once a window of ours is gone, the GL driver's requests on what it made
  // for it (drawables, graphics contexts) fail with errors that name those
  // instead, until the run has ended.
  if (s.window_lost) return 0;
  // Other clients' windows (the window manager's frame around ours, a
  // clipboard owner) vanish whenever their clients decide, and SDL asks
  // about them without expecting that.
  if (event->error_code == BadWindow) return 0;
  if (s.collecting) {
    if (!s.collected) {
      s.collected = true;
      s.display = display;
      s.first = *event;
    }
    return 0;
  }
  return s.previous != nullptr ? s.previous(display, event) : 0;
}

// The name of the extension whose major opcode is `major`, or "".
std::string ExtensionName(Display* display, int major) {
  int count = 0;
  char** names = XListExtensions(display, &count);
  std::string found;
  for (int i = 0; i < count && found.empty(); ++i) {
    int opcode = 0, first_event = 0, first_error = 0;
    if (XQueryExtension(display, names[i], &opcode, &first_event, &first_error) &&
        opcode == major) {
      found = names[i];
    }
  }
  if (names != nullptr) XFreeExtensionList(names);
  return found;
}

}  // namespace

void InstallErrorHandler() {
  HandlerState& s = State();
  if (s.installed) return;
  s.installed = true;
  s.previous = XSetErrorHandler(HandleError);
}

void WatchWindow(Window window) { State().watched.insert(window); }

void WindowLost() { State().window_lost = true; }

bool TakeWindowError(Window window) { return State().errored.erase(window) != 0; }

bool WindowExists(Display* display, Window window) {
  XWindowAttributes attributes;
  // The reply, or the BadWindow error that HandleError keeps, comes back
  // before this returns.
  const bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
  if (!exists) TakeWindowError(window);
  return exists;
}

ErrorCollector::ErrorCollector() {
  HandlerState& s = State();
  s.collecting = true;
  s.collected = false;
  s.display = nullptr;
}

ErrorCollector::~ErrorCollector() { State().collecting = false; }

void ErrorCollector::Sync(Display* display) { XSync(display, False); }

bool ErrorCollector::HasError() const { return State().collected; }

std::string ErrorCollector::FirstError() const {
  const HandlerState& s = State();
  if (!s.collected) return "";
  char text[160] = "";
  XGetErrorText(s.display, s.first.error_code, text, sizeof text);
  std::string error = text;
  const int major = s.first.request_code;
  char request[160] = "";
  if (major < 128) {
    XGetErrorDatabaseText(s.display, "XRequest", std::to_string(major).c_str(), "", request,
                          sizeof request);
    if (request[0] != '\0') error += std::string(" in ") + request;
    return error;
  }
  const std::string extension = ExtensionName(s.display, major);
  const std::string key = extension + "." + std::to_string(s.first.minor_code);
  XGetErrorDatabaseText(s.display, "XRequest", key.c_str(), "", request, sizeof request);
  error += std::string(" in ") + (request[0] != '\0' ? request : key.c_str());
  if (!extension.empty() && request[0] != '\0') error += " (" + extension + ")";
  return error;
}

}  // namespace pelto::platform::x11
