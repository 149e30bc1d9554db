#include "win32/quit_request.h"

#include <csignal>

namespace pelto::platform {
namespace {
volatile std::sig_atomic_t g_quit_requested = 0;
}  // namespace

void RequestQuitFromSignal() { g_quit_requested = 1; }

bool TakeQuitRequest() {
  if (g_quit_requested == 0) return false;
  g_quit_requested = 0;
  return true;
}

}  // namespace pelto::platform
