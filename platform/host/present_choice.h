// How a device hands its finished frames on, decided by the run for each
// device when it is made: the path from what the window's GL surface offers
// (a drawable to swap, a window that takes pixels, or no window), pacing and
// the minimised window's frames from the settings.
#ifndef PELTO_PLATFORM_HOST_PRESENT_CHOICE_H_
#define PELTO_PLATFORM_HOST_PRESENT_CHOICE_H_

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

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_HOST_PRESENT_CHOICE_H_
