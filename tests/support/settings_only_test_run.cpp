// A test program of the viewer's own code links pelto_settings_only_test_run
// for the platform's C runtime (time, PELTO_TIME) to have a run to read its
// settings from: one with no window system, installed before the tests start.
#include "host/run.h"
#include "host/settings_only_run.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  static pelto::platform::SettingsOnlyRun run;
  pelto::platform::InstallRun(run);
  return true;
}();

}  // namespace
