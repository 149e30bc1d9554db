// The run as the platform's runtime sees it: when the process started, how
// many frames were presented, and what is left to do when WinMain returns.
#ifndef PELTO_PLATFORM_RUNTIME_RUN_STATE_H_
#define PELTO_PLATFORM_RUNTIME_RUN_STATE_H_

namespace pelto::platform {

// Call first thing in main(): the zero of first_frame_ms.
void RecordProcessStart();

// Presents so far; frame k is drawn after k - 1 presents.
long PresentedFrameCount();

// Registers the runtime with the layers below: the device's present hooks
// (d3d9/present_hooks.h), the choice of how devices present
// (d3d9/present_options.h) and the message queue's frame counter
// (win32/frame_counter.h). Call before WinMain.
void InstallRunHooks();

// After WinMain: writes the screenshot that waits for the end of the run and
// prints the stats lines that were asked for. Returns false when a
// screenshot could not be written (the reason is already on stderr).
// `winmain_failed` suppresses the complaint that no frame was presented,
// since the failure has been reported already.
bool FinishRun(bool winmain_failed);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUNTIME_RUN_STATE_H_
