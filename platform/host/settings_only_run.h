// A run for a program that has the platform's C runtime and settings but no
// window system and no device (a benchmark, a test of the viewer's own
// code): it holds the settings, and there is no window, device or frame for
// the rest to be asked about.
#ifndef PELTO_PLATFORM_HOST_SETTINGS_ONLY_RUN_H_
#define PELTO_PLATFORM_HOST_SETTINGS_ONLY_RUN_H_

#include <optional>
#include <utility>

#include "host/run.h"
#include "settings/settings.h"

namespace pelto::platform {

class SettingsOnlyRun final : public Run {
 public:
  // The settings read from the environment at first use; an unusable one
  // then aborts, said on stderr (a program that checks them first passes
  // them in instead).
  SettingsOnlyRun() = default;
  explicit SettingsOnlyRun(Settings settings) : settings_(std::move(settings)) {}

  const Settings& settings() override;
  long presented_frames() const override { return 0; }
  WindowBackend* StartWindowBackend(const WindowParams&) override { return nullptr; }
  PresentOptions PresentOptionsFor(GlSurface&) override { return {}; }
  void FramePresented(FrameSource&, bool) override {}
  void StartupPhase(const char*) override {}

 private:
  std::optional<Settings> settings_;
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_HOST_SETTINGS_ONLY_RUN_H_
