/*
 * Parses the settings on first request, unless the constructor received them, and stores them only
 * on success; later calls return the same object.
 */
#include "host/settings_only_run.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace pelto::platform {

const Settings& SettingsOnlyRun::settings() {
  if (!settings_) {
    Settings parsed;
    std::string error;
    if (!ParseSettings({}, &parsed, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    settings_ = std::move(parsed);
  }
  return *settings_;
}

}  // namespace pelto::platform
