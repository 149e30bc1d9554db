// Which one mechanism paces a device's presents, decided once as the device
// is made. PELTO_PRESENT=vsync asks the surface for a swap interval of one,
// and the surface says whether its present then waits for the display; the
// run sleeps to the refresh only where it does not, and then asks for no
// interval, so that the swap cannot wait as well. Nothing is measured: a
// swap that came back late on a busy machine would look like one that
// waited, and a waiting present paced a second time by a sleep would drift
// off the display's refresh.
#ifndef PELTO_PLATFORM_RUN_PRESENT_PACING_H_
#define PELTO_PLATFORM_RUN_PRESENT_PACING_H_

#include "host/present_choice.h"
#include "settings/settings.h"

namespace pelto::platform {

class GlSurface;  // gl/gl_surface.h

// Sets the surface's swap interval for `mode` (none for immediate) and
// returns what paces its presents.
PresentPacing ChoosePresentPacing(PresentMode mode, GlSurface& surface);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_PRESENT_PACING_H_
