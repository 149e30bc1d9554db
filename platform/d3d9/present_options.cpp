#include "d3d9/present_options.h"

namespace pelto::platform {
namespace {

PresentOptionsChooser g_chooser = nullptr;

}  // namespace

PresentPath PresentPathFor(GlSurface& surface) {
  if (surface.pixel_sink() != nullptr) return PresentPath::kCopyOut;
  return surface.IsHeadless() ? PresentPath::kHeadless : PresentPath::kSwap;
}

void SetPresentOptionsChooser(PresentOptionsChooser chooser) { g_chooser = chooser; }

PresentOptions ChoosePresentOptions(GlSurface& surface) {
  if (g_chooser != nullptr) return g_chooser(surface);
  PresentOptions options;
  options.path = PresentPathFor(surface);
  return options;
}

}  // namespace pelto::platform
