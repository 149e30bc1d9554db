// How a device hands its finished frames on, decided by the run for each
// device when it is made: the path from what the window's GL surface offers
// (a drawable to swap, a window that takes pixels, or no window), pacing
// from the settings and from whether the surface's present waits for the
// display, and the minimised window's frames from the settings.
#ifndef PELTO_PLATFORM_HOST_PRESENT_CHOICE_H_
#define PELTO_PLATFORM_HOST_PRESENT_CHOICE_H_

namespace pelto::platform {

enum class PresentPath {
  kSwap,      // blit to the drawable and swap
  kCopyOut,   // read out as pixels into the surface's PixelSink
  kHeadless,  // nowhere to show it: fence, at most two frames in flight
};

// What paces presents to the display's refresh: exactly one mechanism, or
// none. A minimised window's presents are paced by the run's sleep whatever
// this says (its frames are not shown, so no present waits for them).
enum class PresentPacing {
  kUnpaced,       // PELTO_PRESENT=immediate: each frame as soon as it is drawn
  kPresentWaits,  // the present itself waits for the display (a swap interval
                  // the driver honours, the browser's animation frame)
  kRunSleeps,     // the run sleeps after each present to a fixed grid at the
                  // display's refresh (the present does not wait)
};

struct PresentOptions {
  PresentPath path = PresentPath::kHeadless;
  PresentPacing pacing = PresentPacing::kUnpaced;
  // Frames are drawn while the window is minimised (a screenshot needs
  // them); otherwise a minimised window's frames are presented undrawn.
  bool draw_while_minimized = true;
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_HOST_PRESENT_CHOICE_H_
