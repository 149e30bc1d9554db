// A request to end the message loop that is safe to make from a signal
// handler: the next PeekMessageA or GetMessageA turns it into WM_QUIT.
#ifndef PELTO_PLATFORM_WIN32_QUIT_REQUEST_H_
#define PELTO_PLATFORM_WIN32_QUIT_REQUEST_H_

namespace pelto::platform {

// Async-signal-safe: sets a flag and nothing else.
void RequestQuitFromSignal();

// True once per request: clears the flag it reports.
bool TakeQuitRequest();

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_WIN32_QUIT_REQUEST_H_
