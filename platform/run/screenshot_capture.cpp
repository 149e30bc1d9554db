// PELTO_SCREENSHOT: a plain path keeps the last presented frame and writes
// it when the run ends; a numbered path writes every frame, encoded on
// writer threads while the frame loop goes on.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "run/frame_capture.h"
#include "run/png_file.h"
#include "run/png_writer_pool.h"
#include "text/decimal_text.h"
#include "host/run.h"

namespace pelto::platform {
namespace {

struct CaptureRecord {
  bool failed = false;
  bool reported = false;               // the failure's line is on stderr
  std::vector<std::uint8_t> last_rgb;  // the last frame, for a plain screenshot path
  int last_width = 0;
  int last_height = 0;
  // Declared last, so that at static destruction (an exit that skipped
  // FinishCapture) it drains first, while the rest is intact.
  std::unique_ptr<PngWriterPool> sequence_writer;  // numbered paths, from the first frame
};

// Frames of a numbered sequence that may wait for a writer: about 0.8 MB
// each at 624 x 441; beyond that the frame loop waits.
constexpr std::size_t kSequenceFramesWaiting = 8;

CaptureRecord& Capture() {
  static CaptureRecord record;
  return record;
}

// The run can no longer succeed; end it the normal way.
void EndRun() {
  CaptureRecord& capture = Capture();
  if (capture.failed) return;
  capture.failed = true;
  PostQuitMessage(0);
}

void Fail(const std::string& message) {
  CaptureRecord& capture = Capture();
  if (capture.failed) return;
  capture.reported = true;
  std::fprintf(stderr, "pelto: %s\n", message.c_str());
  EndRun();
}

}  // namespace

void CaptureFrame(FrameSource& frame, long number) {
  CaptureRecord& capture = Capture();
  const auto& pattern = CurrentSettings().screenshot;
  if (!pattern || capture.failed) return;
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;
  if (!frame.ReadRgb(&rgb, &width, &height)) {
    Fail("cannot read back presented frame " + DecimalText(number) + " for PELTO_SCREENSHOT");
    return;
  }
  if (pattern->numbered) {
    // Encoded and written on worker threads; a failure there ends the run
    // at the next frame. Its line waits for FinishCapture: an earlier frame
    // still being written may fail too, and the line names the first lost.
    if (!capture.sequence_writer) {
      capture.sequence_writer =
          std::make_unique<PngWriterPool>(PngWriterPool::DefaultWorkers(), kSequenceFramesWaiting);
    }
    if (!capture.sequence_writer->FirstError().empty()) {
      EndRun();
      return;
    }
    capture.sequence_writer->Write(ScreenshotPathForFrame(*pattern, number), std::move(rgb), width,
                                   height);
    return;
  }
  capture.last_rgb = std::move(rgb);
  capture.last_width = width;
  capture.last_height = height;
}

bool FinishCapture(long presents, bool winmain_failed) {
  CaptureRecord& capture = Capture();
  if (capture.sequence_writer) {
    // Every frame handed over is on disk before the process ends, also when
    // a signal ended the loop.
    const std::string error = capture.sequence_writer->Finish();
    if (!error.empty() && !capture.reported) {
      capture.failed = true;
      capture.reported = true;
      std::fprintf(stderr, "pelto: %s\n", error.c_str());
    }
  }
  if (capture.failed) return false;
  const auto& pattern = CurrentSettings().screenshot;
  if (!pattern) return true;
  if (presents == 0) {
    if (!winmain_failed) {
      std::fprintf(stderr, "pelto: no frame was presented, so %s was not written\n",
                   pattern->path.c_str());
    }
    return false;
  }
  if (pattern->numbered) return true;
  std::string error;
  if (!WritePngFile(pattern->prefix, capture.last_rgb, capture.last_width, capture.last_height,
                    &error)) {
    std::fprintf(stderr, "pelto: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace pelto::platform
