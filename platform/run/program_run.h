// The program's run: the one object main() makes and installs (host/run.h)
// before WinMain. It holds the settings and the table of window backends,
// starts the backend the settings choose for the first window, chooses how
// each device presents, and observes every presented frame: counts it
// (PELTO_FRAMES, the key script), hands it to the capture (PELTO_SCREENSHOT,
// run/frame_capture.h), reports it (PELTO_PROGRESS), times it
// (PELTO_STATS) and paces it (PELTO_PRESENT=vsync, and always while the
// window is minimised). Everything runs on the window's thread.
#ifndef PELTO_PLATFORM_RUN_PROGRAM_RUN_H_
#define PELTO_PLATFORM_RUN_PROGRAM_RUN_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/run.h"
#include "run/frame_pacer.h"
#include "run/frame_stats.h"
#include "settings/settings.h"
#include "win32/window_backend.h"

namespace pelto::platform {

class ProgramRun final : public Run {
 public:
  // A run whose PELTO_VIDEO chooses from `backends`; the zero of
  // first_frame_ms is when it is made.
  explicit ProgramRun(std::span<const VideoBackendEntry> backends);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Reads the settings from the environment. False, with *error set to the
  // one line naming the variable and its value, when one is unusable.
  bool ReadSettings(std::string* error);

  // Run. The settings are read at first use when ReadSettings was not called
  // (a test's run); an unusable one then aborts, said on stderr.
  const Settings& settings() override;
  long presented_frames() const override { return presents_.count(); }
  WindowBackend* StartWindowBackend(const WindowParams& first_window) override;
  WindowBackend* started_window_backend() override { return backend_.get(); }
  PresentOptions PresentOptionsFor(GlSurface& surface) override;
  void FramePresented(FrameSource& frame, bool minimized) override;
  void StartupPhase(const char* name) override;

  // After WinMain: waits for the backend's own threads, writes the
  // screenshot that waits for the end of the run and prints the stats lines
  // that were asked for. Returns false when a screenshot could not be
  // written (the reason is already on stderr). `winmain_failed` suppresses
  // the complaint that no frame was presented, since the failure has been
  // reported already.
  bool Finish(bool winmain_failed);

 private:
  struct StartupMark {
    std::string name;
    std::int64_t at_ns;
  };

  void PrintStartupLine() const;

  std::span<const VideoBackendEntry> backends_;
  std::optional<Settings> settings_;
  std::unique_ptr<WindowBackend> backend_;
  std::int64_t start_ns_ = MonotonicNowNs();
  FrameTimes presents_{false};  // set up at the first present
  // The pacing of the device made last; none before a device asked (a
  // present the run was not told waits is paced by the sleep).
  std::optional<PresentPacing> pacing_;
  std::optional<FramePacer> pacer_;
  std::vector<StartupMark> marks_;
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_PROGRAM_RUN_H_
