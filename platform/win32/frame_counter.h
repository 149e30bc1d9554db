// How many frames have been presented, as the message queue and
// GetAsyncKeyState need it: scripted keys (PELTO_KEYS) are keyed on the frame
// about to be drawn. Presents are counted by the runtime, a layer above,
// which registers its counter at start-up (InstallRunHooks in
// runtime/run_state.h); until then none have been presented.
#ifndef PELTO_PLATFORM_WIN32_FRAME_COUNTER_H_
#define PELTO_PLATFORM_WIN32_FRAME_COUNTER_H_

namespace pelto::platform {

using PresentedFrameCounter = long (*)();

// Replaces the registered counter (null: none).
void SetPresentedFrameCounter(PresentedFrameCounter counter);

// Presents so far, from the registered counter; 0 without one.
long PresentedFramesSoFar();

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_WIN32_FRAME_COUNTER_H_
