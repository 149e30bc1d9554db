// The C runtime's start-up, as the viewer expects it: answers --help and
// --version, checks the platform's settings, runs WinMain, and finishes what
// the settings asked for at exit (a screenshot, the stats line). The exit
// code is WinMain's result, 2 for an unusable setting, and 1 when a requested
// screenshot could not be written.
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "settings/settings.h"
#include "settings/unknown_settings.h"
#include "runtime/run_state.h"
#include "runtime/screenshot_directory.h"
#include "runtime/usage.h"
#include "win32/quit_request.h"

namespace {

void OnTerminationSignal(int) { pelto::platform::RequestQuitFromSignal(); }

// SIGINT and SIGTERM end the message loop through WM_QUIT, so the viewer
// tears down normally and a requested screenshot is still written. The
// handler is one-shot: a second signal ends the process at once.
void InstallTerminationHandlers() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  pelto::platform::RecordProcessStart();
  if (pelto::platform::AnswerInformationalArgument(argc, argv)) return 0;
  pelto::platform::InstallRunHooks();

  pelto::platform::Settings settings;
  std::string error;
  if (!pelto::platform::ParseSettings(&settings, &error) ||
      !pelto::platform::CheckScreenshotDirectory(settings, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  pelto::platform::WarnOfUnknownSettings();
  InstallTerminationHandlers();

  std::string command_line = CommandLine(argc, argv);
  const int result =
      WinMain(GetModuleHandleA(nullptr), nullptr, command_line.data(), SW_SHOWDEFAULT);

  const bool finished = pelto::platform::FinishRun(result != 0);
  if (result != 0) return result;
  return finished ? 0 : 1;
}
