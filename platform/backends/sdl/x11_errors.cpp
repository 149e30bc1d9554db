#include "backends/sdl/x11_errors.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace pelto::platform::x11 {
namespace {

// An error's kind, as reported: its code and the request that drew it.
using ErrorKind = std::tuple<int, int, int>;  // error, major and minor opcode

// Xlib's handler is one function for the whole process, so is its state.
struct HandlerState {
  XErrorHandler previous = nullptr;
  bool installed = false;
  std::set<XID> watched;
  // Errors about watched windows since the last look, per window.
  std::map<XID, std::vector<XErrorEvent>> errors;
  std::set<ErrorKind> reported;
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
  // Once a window of ours is gone, the GL driver's requests on what it made
  // for it (drawables, graphics contexts) fail with errors that name those
  // instead, until the run has ended.
  if (s.window_lost) return 0;
  if (s.watched.count(event->resourceid) != 0) {
    // Whether the window is gone takes a round trip, which the backend makes
    // outside the handler (CheckWindowErrors).
    s.errors[event->resourceid].push_back(*event);
    return 0;
  }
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

// "BadValue (integer parameter out of range for operation) in
// X_GLXCreateContext (GLX)". Makes requests: never call it in the handler.
std::string Describe(Display* display, const XErrorEvent& event) {
  char text[160] = "";
  XGetErrorText(display, event.error_code, text, sizeof text);
  std::string error = text;
  const int major = event.request_code;
  char request[160] = "";
  if (major < 128) {
    XGetErrorDatabaseText(display, "XRequest", std::to_string(major).c_str(), "", request,
                          sizeof request);
    if (request[0] != '\0') error += std::string(" in ") + request;
    return error;
  }
  const std::string extension = ExtensionName(display, major);
  const std::string key = extension + "." + std::to_string(event.minor_code);
  XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", request, sizeof request);
  error += std::string(" in ") + (request[0] != '\0' ? request : key.c_str());
  if (!extension.empty() && request[0] != '\0') error += " (" + extension + ")";
  return error;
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

bool WindowExists(Display* display, Window window) {
  XWindowAttributes attributes;
  // The reply, or the BadWindow error that HandleError keeps, comes back
  // before this returns.
  const bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
  if (!exists) State().errors.erase(window);
  return exists;
}

WindowCheck CheckWindowErrors(Display* display, Window window) {
  HandlerState& s = State();
  const auto found = s.errors.find(window);
  if (found == s.errors.end()) return WindowCheck::kAlive;
  const std::vector<XErrorEvent> errors = std::move(found->second);
  s.errors.erase(found);
  if (!WindowExists(display, window)) {
    WindowLost();
    return WindowCheck::kGone;
  }
  for (const XErrorEvent& error : errors) {
    if (!s.reported.insert({error.error_code, error.request_code, error.minor_code}).second) {
      continue;
    }
    std::fprintf(stderr,
                 "pelto: X error about the viewer's window 0x%lx, which is still open: %s\n",
                 static_cast<unsigned long>(window), Describe(display, error).c_str());
  }
  return WindowCheck::kAlive;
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
  return s.collected ? Describe(s.display, s.first) : "";
}

}  // namespace pelto::platform::x11
