#include "d3d9/present_hooks.h"

namespace pelto::platform {
namespace {

PresentHooks g_hooks;

}  // namespace

void SetPresentHooks(const PresentHooks& hooks) { g_hooks = hooks; }

void OnFramePresented(FrameSource& frame, bool minimized) {
  if (g_hooks.frame_presented != nullptr) g_hooks.frame_presented(frame, minimized);
}

void MarkStartupPhase(const char* name) {
  if (g_hooks.startup_phase != nullptr) g_hooks.startup_phase(name);
}

}  // namespace pelto::platform
