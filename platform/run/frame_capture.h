// What PELTO_SCREENSHOT keeps of the presented frames, and writes when the
// run ends. The desktop program writes PNG files (screenshot_capture.cpp);
// the browser build, whose page has no such setting, has none of that code
// (no_screenshot_capture.cpp).
#ifndef PELTO_PLATFORM_RUN_FRAME_CAPTURE_H_
#define PELTO_PLATFORM_RUN_FRAME_CAPTURE_H_

#include "host/frame_source.h"

namespace pelto::platform {

// After present `number` (counted from 1): keeps the frame, or hands it to
// a writer, when a screenshot asks for it. A failure is said on stderr and
// ends the run through WM_QUIT.
void CaptureFrame(FrameSource& frame, long number);

// At the end of the run, after `presents` frames: writes what waited for it.
// Returns false when a screenshot could not be written (said on stderr);
// `winmain_failed` leaves out the complaint that no frame was presented.
bool FinishCapture(long presents, bool winmain_failed);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_FRAME_CAPTURE_H_
