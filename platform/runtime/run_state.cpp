// What the runtime does around each Present: counts frames (PELTO_FRAMES),
// captures them (PELTO_SCREENSHOT), times them (PELTO_STATS) and paces them
// (PELTO_PRESENT=vsync, and always while the window is minimised), and
// chooses how each device presents. Everything runs on the window's thread, except
// that the files of a numbered sequence are encoded on writer threads.
#include "d3d9/present_hooks.h"
#include "d3d9/present_options.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings.h"
#include "runtime/frame_pacer.h"
#include "runtime/frame_stats.h"
#include "runtime/png_file.h"
#include "runtime/png_writer_pool.h"
#include "runtime/run_state.h"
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
  bool screenshot_failed = false;
  std::vector<std::uint8_t> last_rgb;  // the last frame, for a plain screenshot path
  int last_width = 0;
  int last_height = 0;
  std::optional<FramePacer> pacer;
  std::vector<StartupMark> marks;
  // Declared last, so that at static destruction (an exit that skipped
  // FinishRun) it drains first, while the rest is intact.
  std::unique_ptr<PngWriterPool> sequence_writer;  // numbered paths, from the first frame
};

// Frames of a numbered sequence that may wait for a writer: about 0.8 MB
// each at 624 x 441; beyond that the frame loop waits.
constexpr std::size_t kSequenceFramesWaiting = 8;

RunRecord& Run() {
  static RunRecord record;
  return record;
}

const std::optional<ScreenshotPattern>& Screenshot() { return CurrentSettings().screenshot; }

void FailScreenshot(const std::string& message) {
  RunRecord& run = Run();
  if (run.screenshot_failed) return;
  run.screenshot_failed = true;
  std::fprintf(stderr, "pelto: %s\n", message.c_str());
  // The run can no longer succeed; end it the normal way.
  PostQuitMessage(0);
}

void CaptureFrame(FrameSource& frame, long number) {
  RunRecord& run = Run();
  const auto& pattern = Screenshot();
  if (!pattern || run.screenshot_failed) return;
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;
  if (!frame.ReadRgb(&rgb, &width, &height)) {
    FailScreenshot("cannot read back presented frame " + std::to_string(number) +
                   " for PELTO_SCREENSHOT");
    return;
  }
  if (pattern->numbered) {
    // Encoded and written on worker threads; a failure there ends the run
    // at the next frame.
    if (!run.sequence_writer) {
      run.sequence_writer =
          std::make_unique<PngWriterPool>(PngWriterPool::DefaultWorkers(), kSequenceFramesWaiting);
    }
    const std::string error = run.sequence_writer->FirstError();
    if (!error.empty()) {
      FailScreenshot(error);
      return;
    }
    run.sequence_writer->Write(ScreenshotPathForFrame(*pattern, number), std::move(rgb), width,
                               height);
    return;
  }
  run.last_rgb = std::move(rgb);
  run.last_width = width;
  run.last_height = height;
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
  for (StartupMark& mark : run.marks) {
    if (mark.name == phase) {
      mark.at_ns = now;  // the last time before the first frame counts
      return;
    }
  }
  run.marks.push_back({phase, now});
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
  if (run.sequence_writer) {
    // Every frame handed over is on disk before the process ends, also when
    // a signal ended the loop.
    const std::string error = run.sequence_writer->Finish();
    if (!error.empty() && !run.screenshot_failed) {
      run.screenshot_failed = true;
      std::fprintf(stderr, "pelto: %s\n", error.c_str());
    }
  }
  bool ok = !run.screenshot_failed;
  const auto& pattern = Screenshot();
  if (pattern && ok) {
    if (run.presents.count() == 0) {
      if (!winmain_failed) {
        std::fprintf(stderr, "pelto: no frame was presented, so %s was not written\n",
                     pattern->path.c_str());
      }
      ok = false;
    } else if (!pattern->numbered) {
      std::string error;
      if (!WritePngFile(pattern->prefix, run.last_rgb, run.last_width, run.last_height, &error)) {
        std::fprintf(stderr, "pelto: %s\n", error.c_str());
        ok = false;
      }
    }
  }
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
