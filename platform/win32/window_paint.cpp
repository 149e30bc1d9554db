// When windows are painted. WM_PAINT is never posted: GetMessageA and
// PeekMessageA make one, after every posted message and the quit, for a
// visible window whose update region is not empty, and they go on making it
// until the region is validated (ValidateRect, BeginPaint, or DefWindowProcA,
// which does BeginPaint and EndPaint). A window's whole client area waits to
// be painted when it shows, after a resize and when the display lost what it
// showed.
#include "host/run.h"
#include "win32/window_system.h"

namespace pelto::platform {

void WindowSystem::InvalidateClient(HWND hwnd) {
  RECT client{};
  if (!GetClientRect(hwnd, &client)) return;
  updates_.Invalidate(hwnd, client, true);
}

bool WindowSystem::TakePaint(MSG* msg, HWND hwnd) {
  for (const HWND pending : updates_.PendingWindows()) {
    if ((hwnd != nullptr && hwnd != pending) || !IsVisible(pending)) continue;
    *msg = MSG{};
    msg->hwnd = pending;
    msg->message = WM_PAINT;
    return true;
  }
  return false;
}

// A program that draws only when told to paint would wait for good after
// its first frame where nothing uncovers or resizes its window (headless,
// nothing does), and a run scripted by frames (PELTO_FRAMES, PELTO_KEYS)
// would never reach its next frame. So while such a script has frames to
// go, a GetMessageA with nothing to hand out asks the visible windows for
// the next frame: their client areas wait to be painted again. Once for
// each present, so a program that paints without presenting is waited on,
// not spun; the run's last present posts the quit.
bool WindowSystem::InvalidateForNextFrame() {
  const std::optional<long>& frames = CurrentSettings().frames;
  const long presented = TheRun().presented_frames();
  const bool frames_to_go = (frames && presented < *frames) || keys_.ScriptMessagesLeft();
  if (!frames_to_go || presented == frames_when_invalidated_) return false;
  frames_when_invalidated_ = presented;
  bool any = false;
  for (const auto& [hwnd, record] : windows_) {
    if (!record.visible) continue;
    InvalidateClient(hwnd);
    any = true;
  }
  return any;
}

void WindowSystem::OnExposed(HWND hwnd) {
  if (Find(hwnd) != nullptr) InvalidateClient(hwnd);
}

}  // namespace pelto::platform
