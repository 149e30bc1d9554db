/*
 * Records which termination signal came first and asks the message loop to quit, then lets the
 * run's last step end the process by that same number.
 */
#include "run/termination_signals.h"

#include <csignal>
#include <cstdio>

#include "win32/quit_request.h"

namespace pelto::platform {
namespace {

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_signal = 0;  // the first that arrived, or 0

void OnTerminationSignal(int signal_number) {
  // SIGINT followed by SIGTERM keeps SIGINT's number.
  if (g_signal == 0) g_signal = signal_number;
  RequestQuitFromSignal();
}

}  // namespace

void InstallTerminationHandlers() {
  for (const int signal_number : kTerminationSignals) {
    struct sigaction previous {};
    if (sigaction(signal_number, nullptr, &previous) != 0) continue;
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The default action is back as soon as the handler is entered, so a repeat works even if the
    // message loop is stuck.
    action.sa_flags = SA_RESETHAND;
    sigaction(signal_number, &action, nullptr);
  }
}

void EndBySignalIfOneArrived() {
  const int signal_number = g_signal;
  if (signal_number == 0) return;
  // Raising skips the exit handlers that would otherwise flush stdio.
  std::fflush(nullptr);
  std::signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  // If the signal were still blocked, raise would only leave it pending and this function would
  // return.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal_number);
}

}  // namespace pelto::platform
