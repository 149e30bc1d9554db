// The platform's own tests run without main(): a test program that links
// pelto_test_run has the program's run, choosing from this build's window
// backends, installed before its tests start, as main() installs it. Its
// settings are read at first use, so the environment a test sets up in its
// own static initialisation is the one they are read from.
#include "host/run.h"
#include "run/program_run.h"
#include "run/window_backends.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  static pelto::platform::ProgramRun run(pelto::platform::WindowBackends());
  pelto::platform::InstallRun(run);
  return true;
}();

}  // namespace
