// What the runtime does around each Present: counts frames (PELTO_FRAMES),
// hands them to the capture (PELTO_SCREENSHOT, runtime/frame_capture.h),
// times them (PELTO_STATS) and paces them (PELTO_PRESENT=vsync, and always
// while the window is minimised), and chooses how each device presents.
// Everything runs on the window's thread.
#include "d3d9/present_hooks.h"
#include "d3d9/present_options.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings.h"
#include "runtime/frame_pacer.h"
#include "runtime/frame_stats.h"
#include "runtime/frame_capture.h"
#include "runtime/progress_file.h"
#include "runtime/run_state.h"
#include "runtime/startup_yield.h"
#include "win32/display_refresh.h"
#include "win32/frame_counter.h"

namespace pelto::platform {
namespace {

struct StartupMark {
  std::string name;
  std::int64_t at_ns;
};

struct RunRecord {
  std::int64_t start_ns = MonotonicNowNs();
  FrameTimes presents{false};  // set up at the first present
  std::optional<FramePacer> pacer;
  std::vector<StartupMark> marks;
};

RunRecord& Run() {
  static RunRecord record;
  return record;
}

std::string PhaseKey(const std::string& name) {
  std::string key;
  for (const char c : name) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    key += word ? c : '_';
  }
  return key;
}

void PrintStartupLine(const RunRecord& run) {
  std::string line = "pelto: startup";
  for (const StartupMark& mark : run.marks) {
    char value[64];
    std::snprintf(value, sizeof value, "%.3f",
                  static_cast<double>(mark.at_ns - run.start_ns) / 1e6);
    line += ' ';
    line += PhaseKey(mark.name);
    line += "_ms=";
    line += value;
  }
  if (run.marks.empty()) line += " (no phases were marked)";
  std::fprintf(stderr, "%s\n", line.c_str());
}

void RecordFramePresented(FrameSource& frame, bool minimized) {
  RunRecord& run = Run();
  const Settings& settings = CurrentSettings();
  if (run.presents.count() == 0) {
    // Intervals are kept only when the stats line will need them.
    run.presents = FrameTimes(settings.stats >= 1);
    if (settings.frames) run.presents.Reserve(*settings.frames);
  }
  run.presents.Add(MonotonicNowNs());
  const long presents = PresentedFrameCount();

  CaptureFrame(frame, presents);
  ReportProgress(presents);

  if (settings.frames && presents == *settings.frames) PostQuitMessage(0);

  // A minimised window's frames wait for the refresh whatever the setting:
  // nobody sees them, so they need not come faster.
  if (settings.present == PresentMode::kVsync || minimized) {
    if (!run.pacer) run.pacer.emplace(DisplayRefreshHz());
    const std::int64_t now = MonotonicNowNs();
    const std::int64_t wake = run.pacer->Presented(now);
    if (wake > now) SleepUntilNs(wake);
  }
}

void RecordStartupPhase(const char* name) {
  RunRecord& run = Run();
  if (run.presents.count() > 0) return;  // start-up ends with the first present
  const std::string phase = name != nullptr ? name : "";
  const std::int64_t now = MonotonicNowNs();
  bool marked = false;
  for (StartupMark& mark : run.marks) {
    if (mark.name == phase) {
      mark.at_ns = now;  // the last time before the first frame counts
      marked = true;
    }
  }
  if (!marked) run.marks.push_back({phase, now});
  YieldDuringStartup();
}

// The backend decided where frames go (its surface shows it); the settings
// decide pacing, and whether a minimised window's frames are drawn: only
// where a screenshot would read them.
PresentOptions ChoosePresent(GlSurface& surface) {
  const Settings& settings = CurrentSettings();
  PresentOptions options;
  options.path = PresentPathFor(surface);
  options.paced = settings.present == PresentMode::kVsync;
  options.draw_while_minimized = settings.screenshot.has_value();
  return options;
}

}  // namespace

void RecordProcessStart() { Run().start_ns = MonotonicNowNs(); }

long PresentedFrameCount() { return Run().presents.count(); }

void InstallRunHooks() {
  SetPresentHooks({&RecordFramePresented, &RecordStartupPhase});
  SetPresentOptionsChooser(&ChoosePresent);
  SetPresentedFrameCounter(&PresentedFrameCount);
}

bool FinishRun(bool winmain_failed) {
  RunRecord& run = Run();
  const bool ok = FinishCapture(run.presents.count(), winmain_failed);
  const int stats = CurrentSettings().stats;
  if (stats >= 2) PrintStartupLine(run);
  if (stats >= 1) {
    const std::string line =
        FormatStatsLine(ComputeFrameStats(run.start_ns, std::move(run.presents)));
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  return ok;
}

}  // namespace pelto::platform
