// The browser build's frame capture: there is none. The page's query holds
// no screenshot setting; should PELTO_SCREENSHOT be set all the same, the
// run says that nothing was written and fails, as a failed write would.
#include <cstdio>

#include "run/frame_capture.h"
#include "host/run.h"

namespace pelto::platform {

void CaptureFrame(FrameSource&, long) {}

bool FinishCapture(long, bool) {
  const auto& pattern = CurrentSettings().screenshot;
  if (!pattern) return true;
  std::fprintf(stderr, "pelto: this build writes no screenshots, so %s was not written\n",
               pattern->path.c_str());
  return false;
}

}  // namespace pelto::platform
