#include "backends/sdl/wayland_probe.h"

#include <wayland-client.h>

#include <cstring>
#include <set>
#include <string>

namespace pelto::platform {
namespace {

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  static_cast<std::set<std::string>*>(data)->insert(interface);
}
void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kListener = {&OnGlobal, &OnGlobalRemoved};

}  // namespace

std::string WhyWaylandCannotServe(const std::string& socket) {
  wl_display* display = wl_display_connect(socket.c_str());
  if (display == nullptr) return "no compositor answers at " + socket;
  std::set<std::string> globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, &globals);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) return "the compositor at " + socket + " does not answer";
  for (const char* needed : {"wl_compositor", "xdg_wm_base", "wl_seat"}) {
    if (globals.count(needed) == 0) {
      return std::string("the compositor offers no ") + needed +
             (std::strcmp(needed, "wl_seat") == 0
                  ? " (no input seat, as weston's headless backend), which SDL needs"
                  : ", which SDL needs");
    }
  }
  return "";
}

}  // namespace pelto::platform
