// The C runtime's start-up, as the viewer expects it: answers -h/--help and
// -V/--version, makes and installs the run (run/program_run.h), checks
// the platform's settings, runs WinMain, and finishes what the settings
// asked for at exit (a screenshot, the stats line). The
// exit code is WinMain's result, 2 for an unusable setting, and 1 when a
// requested screenshot, or the usage or version asked for, could not be
// written; a run ended by SIGINT, SIGTERM or SIGHUP ends by that signal once
// all of that is done.
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/run.h"
#include "run/program_run.h"
#include "run/progress_file.h"
#include "run/screenshot_directory.h"
#include "run/termination_signals.h"
#include "run/usage.h"
#include "run/window_backends.h"
#include "settings/settings.h"
#include "settings/unknown_settings.h"

namespace {

std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// Headless, only a frame count or a scripted Esc ends the run; with
// neither, nothing on screen shows that it goes on.
bool RunsUntilInterrupted(const pelto::platform::Settings& settings) {
  if (settings.video == nullptr || settings.video->on_display || settings.frames) return false;
  for (const pelto::platform::KeyRange& key : settings.keys) {
    if (key.virtual_key == VK_ESCAPE) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The zero of first_frame_ms. It lives until the exit handlers, as long
  // as anything may reach it (a backend that cannot start ends the process
  // from inside it).
  static pelto::platform::ProgramRun run(pelto::platform::WindowBackends());
  if (const auto answered = pelto::platform::AnswerInformationalArgument(argc, argv)) {
    return *answered;
  }

  std::string error;
  if (!run.ReadSettings(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  pelto::platform::InstallRun(run);
  const pelto::platform::Settings& settings = run.settings();
  if (!pelto::platform::CheckScreenshotDirectory(settings, &error) ||
      !pelto::platform::OpenProgressFile(settings, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  pelto::platform::WarnOfUnknownSettings();
  for (const std::string& line : pelto::platform::UnknownOptionWarnings(argc, argv)) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  if (RunsUntilInterrupted(settings)) {
    std::fputs(
        "pelto: headless with no PELTO_FRAMES, so this runs until interrupted (Ctrl+C); "
        "PELTO_FRAMES=N ends it after N frames\n",
        stderr);
  }
  pelto::platform::InstallTerminationHandlers();

  std::string command_line = CommandLine(argc, argv);
  const int result =
      WinMain(GetModuleHandleA(nullptr), nullptr, command_line.data(), SW_SHOWDEFAULT);
  const bool finished = run.Finish(result != 0);
  pelto::platform::EndBySignalIfOneArrived();
  if (result != 0) return result;
  return finished ? 0 : 1;
}
