#include "backends/sdl/sdl_display_drivers.h"

#include "backends/sdl/sdl_api.h"
#include "backends/sdl/wayland_probe.h"

#include <SDL.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

// Last: Xlib defines macros (None, Bool) that other headers use as names.
#include <X11/Xlib.h>

namespace pelto::platform {
namespace {

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

struct Candidate {
  const char* driver;    // SDL's name
  const char* variable;  // what names its display
};

constexpr Candidate kDrivers[] = {{"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}};

std::string Named(const Candidate& c) {
  return std::string(c.variable) + "=" + Variable(c.variable);
}

// Where libwayland looks for the compositor's socket: WAYLAND_DISPLAY itself
// when it is a path, otherwise under XDG_RUNTIME_DIR.
std::string WaylandSocket() {
  const std::string name = Variable("WAYLAND_DISPLAY");
  if (name[0] == '/') return name;
  const char* runtime_dir = Variable("XDG_RUNTIME_DIR");
  return runtime_dir != nullptr ? std::string(runtime_dir) + "/" + name : "";
}

// Why the driver cannot be tried at all, or "" when SDL should try it.
// Checked here because libwayland prints its own complaints otherwise, and
// SDL's Wayland driver crashes on a compositor without an input seat.
std::string CannotTry(const Candidate& c) {
  if (std::string(c.driver) != "wayland") return "";
  const std::string socket = WaylandSocket();
  if (socket.empty()) return "XDG_RUNTIME_DIR is unset, so there is no compositor socket";
  struct stat info {};
  if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
    return "no compositor socket at " + socket;
  }
  return WhyWaylandCannotServe(socket);
}

// Why Xlib could not open DISPLAY when a server does answer there: the
// screen it names ("host:display.screen") is not one the server has. ""
// when that is not the reason.
std::string MissingXScreen() {
  const std::string name = Variable("DISPLAY");
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos) return "";
  const std::size_t dot = name.find('.', colon);
  if (dot == std::string::npos || dot + 1 == name.size()) return "";
  const std::string digits = name.substr(dot + 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) return "";
  const std::string server = name.substr(0, dot);
  Display* display = XOpenDisplay(server.c_str());
  if (display == nullptr) return "";
  const int screens = ScreenCount(display);
  XCloseDisplay(display);
  if (std::stoi(digits) < screens) return "";
  const std::string has =
      screens == 1 ? "its one screen is " + server + ".0" : "its screens are " + server + ".0 to .";
  return "the X server at " + server + " has no screen " + digits + " (" + has +
         (screens == 1 ? "" : std::to_string(screens - 1)) + ")";
}

// SDL says only "x11 not available" when Xlib cannot open the display.
std::string Reason(const Candidate& c) {
  const std::string said = Sdl().SDL_GetError();
  if (said != std::string(c.driver) + " not available") return said;
  if (std::string(c.driver) != "x11") return "no compositor answers";
  const std::string missing_screen = MissingXScreen();
  return missing_screen.empty() ? "no X server answers" : missing_screen;
}

// Starts SDL's video with the driver `c`, whose name SDL has been given.
// The viewer reads keys, never text, so for x11 the compose table that X's
// input method parses as the driver starts (the locale's is a large file,
// over 10 ms) is left empty, unless the user names one. Only for x11:
// xkbcommon, which the wayland driver starts with the same variable, cannot
// read /dev/null and says so on stderr, so a wayland start after a failed
// x11 one sees the user's environment again. The environment is not
// thread-safe, and no other thread runs before SDL's video has started (or
// once it failed to).
bool StartDriver(const Candidate& c) {
  const bool empty_compose =
      std::string(c.driver) == "x11" && std::getenv("XCOMPOSEFILE") == nullptr;
  if (empty_compose) setenv("XCOMPOSEFILE", "/dev/null", 1);
  if (Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  if (empty_compose) unsetenv("XCOMPOSEFILE");
  return false;
}

}  // namespace

bool StartSdlDisplayDriver(std::string* error) {
  // SDL_VIDEODRIVER may narrow the choice to one of the two, not widen it.
  const char* forced = Variable("SDL_VIDEODRIVER");
  std::vector<Candidate> tried;
  std::string reasons;
  for (const Candidate& c : kDrivers) {
    if (Variable(c.variable) == nullptr) continue;
    if (forced != nullptr && Sdl().SDL_strcasecmp(forced, c.driver) != 0) continue;
    tried.push_back(c);
    std::string reason = CannotTry(c);
    if (reason.empty()) {
      // An explicit driver: SDL then fails instead of trying the others.
      Sdl().SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, c.driver, SDL_HINT_OVERRIDE);
      if (StartDriver(c)) return true;
      reason = Reason(c);
    }
    reasons += std::string(reasons.empty() ? "" : "; ") + c.driver + ": " + reason;
  }

  if (forced != nullptr && tried.empty()) {
    *error = std::string("SDL_VIDEODRIVER=") + forced +
             " is not a display driver for PELTO_VIDEO=window (x11 with DISPLAY, wayland with "
             "WAYLAND_DISPLAY); unset it, or set PELTO_VIDEO=headless to run without a window";
    return false;
  }
  if (tried.empty()) {
    *error = "no display for PELTO_VIDEO=window (DISPLAY and WAYLAND_DISPLAY are unset)";
    return false;
  }
  std::string names, unset;
  for (const Candidate& c : tried) {
    names += (names.empty() ? "" : " and ") + Named(c);
    unset += std::string(unset.empty() ? "" : " ") + c.variable;
  }
  *error = "cannot open the display " + names + " (" + reasons +
           "); start a display that works, or `unset " + unset +
           "` or set PELTO_VIDEO=headless to run without a window";
  return false;
}

}  // namespace pelto::platform
