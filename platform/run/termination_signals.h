// SIGINT, SIGTERM and SIGHUP end the run as the close box does: the handler
// asks the message loop for WM_QUIT, so the viewer tears down and the
// screenshot and the stats line are still written. Then the process ends by
// that same signal, so that a shell sees 130, 143 or 129 and a script can
// tell an interrupted run from a finished one.
#ifndef PELTO_PLATFORM_RUN_TERMINATION_SIGNALS_H_
#define PELTO_PLATFORM_RUN_TERMINATION_SIGNALS_H_

namespace pelto::platform {

// Installs the handlers, each one-shot: the same signal again ends the
// process at once. A signal the process was started with ignored (nohup, a
// shell's background job) stays ignored.
void InstallTerminationHandlers();

// Call last, when everything the run leaves behind is written: when one of
// the signals arrived, flushes stdio and ends the process by the first of
// them with its default action (exit handlers do not run). Otherwise returns.
void EndBySignalIfOneArrived();

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_TERMINATION_SIGNALS_H_
