// The refresh rate of the display the window is on, for paced presents.
#ifndef PELTO_PLATFORM_WIN32_DISPLAY_REFRESH_H_
#define PELTO_PLATFORM_WIN32_DISPLAY_REFRESH_H_

namespace pelto::platform {

// Hz, or 0 when unknown (headless, or the display does not say).
int DisplayRefreshHz();

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_WIN32_DISPLAY_REFRESH_H_
