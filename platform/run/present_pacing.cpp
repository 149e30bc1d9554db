#include "run/present_pacing.h"

#include "gl/gl_surface.h"

namespace pelto::platform {

PresentPacing ChoosePresentPacing(PresentMode mode, GlSurface& surface) {
  const bool vsync = mode == PresentMode::kVsync;
  // Immediate presents ask for no interval too: a driver whose default is
  // one would otherwise wait for the display unasked.
  const bool present_waits = surface.SetSwapInterval(vsync);
  if (!vsync) return PresentPacing::kUnpaced;
  return present_waits ? PresentPacing::kPresentWaits : PresentPacing::kRunSleeps;
}

}  // namespace pelto::platform
