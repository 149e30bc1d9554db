// How a device hands its finished frames on, decided when it is made: the
// path from the window's backend (a GL drawable to swap, a window that takes
// pixels, or no window), pacing and the minimised window's frames from the
// settings. The runtime registers the choice (InstallRunHooks); without it a
// device takes the path its surface offers, unpaced, and draws every frame.
#ifndef PELTO_PLATFORM_D3D9_PRESENT_OPTIONS_H_
#define PELTO_PLATFORM_D3D9_PRESENT_OPTIONS_H_

#include "gl/gl_surface.h"

namespace pelto::platform {

enum class PresentPath {
  kSwap,      // blit to the drawable and swap
  kCopyOut,   // read out as pixels into the surface's PixelSink
  kHeadless,  // nowhere to show it: fence, at most two frames in flight
};

struct PresentOptions {
  PresentPath path = PresentPath::kHeadless;
  // One present a display refresh (PELTO_PRESENT=vsync).
  bool paced = false;
  // Frames are drawn while the window is minimised (a screenshot needs
  // them); otherwise a minimised window's frames are presented undrawn.
  bool draw_while_minimized = true;
};

// The path `surface` offers: copy-out where it has a PixelSink, headless
// where it has no window, else swap.
PresentPath PresentPathFor(GlSurface& surface);

using PresentOptionsChooser = PresentOptions (*)(GlSurface& surface);

// Replaces the registered chooser (null: the default above).
void SetPresentOptionsChooser(PresentOptionsChooser chooser);

// What the registered chooser decides for a device on `surface`.
PresentOptions ChoosePresentOptions(GlSurface& surface);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_D3D9_PRESENT_OPTIONS_H_
