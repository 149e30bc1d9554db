#include "run/present_pacing.h"

#include "gl/gl_surface.h"

namespace pelto::platform {

PresentPacing ChoosePresentPacing(PresentMode mode, GlSurface& surface) {
  const bool vsync = mode == PresentMode::kVsync;
  // Immediate presents ask for no interval too: a driver whose default is
  // one would otherwise wait for the display unasked.
  const bool present_waits = surface.SetSwapInterval(vsync);
  if (!vsync) return PresentPacing::kUnpaced;
  if (present_waits) return PresentPacing::kPresentWaits;
  // The run sleeps: a driver that took the interval but is not known to
  // wait (a software rasterizer that might) is told not to, so that no
  // present is paced twice.
  surface.SetSwapInterval(false);
  return PresentPacing::kRunSleeps;
}

}  // namespace pelto::platform
