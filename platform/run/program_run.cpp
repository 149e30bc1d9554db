#include "run/program_run.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "present/presenter.h"
#include "run/frame_capture.h"
#include "run/present_pacing.h"
#include "run/progress_file.h"
#include "run/startup_yield.h"

namespace pelto::platform {
namespace {

std::string PhaseKey(const std::string& name) {
  std::string key;
  for (const char c : name) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    key += word ? c : '_';
  }
  return key;
}

}  // namespace

ProgramRun::ProgramRun(std::span<const VideoBackendEntry> backends) : backends_(backends) {}

ProgramRun::~ProgramRun() = default;

bool ProgramRun::ReadSettings(std::string* error) {
  Settings settings;
  if (!ParseSettings(backends_, &settings, error)) return false;
  settings_ = std::move(settings);
  return true;
}

const Settings& ProgramRun::settings() {
  if (!settings_) {
    std::string error;
    if (!ReadSettings(&error)) {
      // main() reads them first and exits 2; only a run that skipped that
      // check (a test's) gets here.
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
  }
  return *settings_;
}

WindowBackend* ProgramRun::StartWindowBackend(const WindowParams& first_window) {
  if (backend_ != nullptr) return backend_.get();
  const VideoBackendEntry* entry = settings().video;
  if (entry == nullptr) return nullptr;
  std::string error;
  backend_ = entry->start(first_window, &error);
  if (backend_ == nullptr) {
    // Nothing the program went on to do could be seen: the run ends here,
    // with the one line that says why.
    std::fprintf(stderr, "pelto: %s\n", error.c_str());
    std::exit(1);
  }
  return backend_.get();
}

// The backend decided where frames go (its surface shows it); the settings
// and the surface decide what paces them, and the settings whether a
// minimised window's frames are drawn: only where a screenshot would read
// them. The run paces the presents of the device made last.
PresentOptions ProgramRun::PresentOptionsFor(GlSurface& surface) {
  PresentOptions options;
  options.path = present::PresentPathOffered(surface);
  options.pacing = ChoosePresentPacing(settings().present, surface);
  options.draw_while_minimized = settings().screenshot.has_value();
  pacing_ = options.pacing;
  return options;
}

void ProgramRun::FramePresented(FrameSource& frame, bool minimized) {
  const Settings& settings = this->settings();
  if (presents_.count() == 0) {
    // Intervals are kept only when the stats line will need them.
    presents_ = FrameTimes(settings.stats >= 1);
    if (settings.frames) presents_.Reserve(*settings.frames);
  }
  presents_.Add(MonotonicNowNs());
  const long presents = presents_.count();

  CaptureFrame(frame, presents);
  ReportProgress(presents);

  if (settings.frames && presents == *settings.frames) PostQuitMessage(0);

  // The sleep paces where the present did not wait for the display, and a
  // minimised window's frames whatever the setting: nobody sees them, so
  // they need not come faster, and they were not swapped, so nothing waited.
  const PresentPacing pacing =
      pacing_.value_or(settings.present == PresentMode::kVsync ? PresentPacing::kRunSleeps
                                                               : PresentPacing::kUnpaced);
  if (pacing == PresentPacing::kRunSleeps || minimized) {
    if (!pacer_) pacer_.emplace(backend_ != nullptr ? backend_->RefreshRateHz() : 0);
    const std::int64_t now = MonotonicNowNs();
    const std::int64_t wake = pacer_->Presented(now);
    if (wake > now) SleepUntilNs(wake);
  }
}

void ProgramRun::StartupPhase(const char* name) {
  if (presents_.count() > 0) return;  // start-up ends with the first present
  const std::string phase = name != nullptr ? name : "";
  const std::int64_t now = MonotonicNowNs();
  bool marked = false;
  for (StartupMark& mark : marks_) {
    if (mark.name == phase) {
      mark.at_ns = now;  // the last time before the first frame counts
      marked = true;
    }
  }
  if (!marked) marks_.push_back({phase, now});
  YieldDuringStartup();
}

void ProgramRun::PrintStartupLine() const {
  std::string line = "pelto: startup";
  for (const StartupMark& mark : marks_) {
    char value[64];
    std::snprintf(value, sizeof value, "%.3f", static_cast<double>(mark.at_ns - start_ns_) / 1e6);
    line += ' ';
    line += PhaseKey(mark.name);
    line += "_ms=";
    line += value;
  }
  if (marks_.empty()) line += " (no phases were marked)";
  std::fprintf(stderr, "%s\n", line.c_str());
}

bool ProgramRun::Finish(bool winmain_failed) {
  if (backend_ != nullptr) backend_->FinishBackgroundWork();
  const bool ok = FinishCapture(presents_.count(), winmain_failed);
  const int stats = settings().stats;
  if (stats >= 2) PrintStartupLine();
  if (stats >= 1) {
    const std::string line = FormatStatsLine(ComputeFrameStats(start_ns_, std::move(presents_)));
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  return ok;
}

}  // namespace pelto::platform
