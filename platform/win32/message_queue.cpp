// The thread's message queue. Posted messages come out in the order they
// were posted; WM_QUIT is not a queued message but a flag, reported only when
// no posted message matches, so everything posted before PostQuitMessage is
// still delivered; WM_PAINT is not queued either, and comes last, for a
// window with something to paint (win32/window_paint.cpp). Sent messages
// call the window procedure directly.
#include <ctime>

#include "host/run.h"
#include "win32/quit_request.h"
#include "win32/window_system.h"

namespace pelto::platform {
namespace {

constexpr int kWaitSliceMs = 50;  // how often a waiting GetMessageA looks for a signal
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

// WM_SIZE's wParam.
constexpr WPARAM kSizeRestored = 0;
constexpr WPARAM kSizeMinimized = 1;

DWORD MessageTime() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<DWORD>(static_cast<std::uint64_t>(ts.tv_sec) * 1000 +
                            static_cast<std::uint64_t>(ts.tv_nsec) / 1000000);
}

LPARAM PackWords(int low, int high) {
  return static_cast<LPARAM>((static_cast<DWORD>(high & 0xFFFF) << 16) |
                             static_cast<DWORD>(low & 0xFFFF));
}

bool InRange(UINT message, UINT filter_min, UINT filter_max) {
  if (filter_min == 0 && filter_max == 0) return true;
  return filter_min <= message && message <= filter_max;
}

bool ForWindow(const MSG& msg, HWND hwnd) {
  if (hwnd == nullptr) return true;
  if (hwnd == kThreadMessagesOnly) return msg.hwnd == nullptr;
  return msg.hwnd == hwnd;
}

}  // namespace

BOOL WindowSystem::PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (hwnd != nullptr && Find(hwnd) == nullptr) return FALSE;
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wparam;
  msg.lParam = lparam;
  msg.time = MessageTime();
  queue_.push_back(msg);
  return TRUE;
}

void WindowSystem::PostQuitMessage(int exit_code) {
  quit_pending_ = true;
  quit_code_ = exit_code;
}

LRESULT WindowSystem::SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowRecord* record = Find(hwnd);
  if (record == nullptr) return 0;
  // Copied: the procedure may destroy the window while it runs.
  const WNDPROC proc = record->proc;
  return proc(hwnd, message, wparam, lparam);
}

LRESULT WindowSystem::DispatchMessage(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

bool WindowSystem::TakeMatching(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max,
                                bool remove) {
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (ForWindow(*it, hwnd) && InRange(it->message, filter_min, filter_max)) {
      *msg = *it;
      if (remove) queue_.erase(it);
      return true;
    }
  }
  // WM_QUIT is a thread message and ignores the range filter.
  if (quit_pending_ && (hwnd == nullptr || hwnd == kThreadMessagesOnly)) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(quit_code_);
    msg->time = MessageTime();
    if (remove) quit_pending_ = false;
    return true;
  }
  return InRange(WM_PAINT, filter_min, filter_max) && TakePaint(msg, hwnd);
}

BOOL WindowSystem::PeekMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  if (msg == nullptr) return FALSE;
  Pump();
  return TakeMatching(msg, hwnd, filter_min, filter_max, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WindowSystem::GetMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max) {
  if (msg == nullptr) return -1;
  if (hwnd != nullptr && hwnd != kThreadMessagesOnly && Find(hwnd) == nullptr) return -1;
  for (;;) {
    Pump();
    if (TakeMatching(msg, hwnd, filter_min, filter_max, true)) {
      return msg->message == WM_QUIT ? 0 : 1;
    }
    if (InvalidateForNextFrame()) continue;
    if (backend_ != nullptr) {
      backend_->WaitForEvents(kWaitSliceMs);
    } else {
      const timespec slice{0, kWaitSliceMs * 1000000L};
      nanosleep(&slice, nullptr);  // a signal cuts it short
    }
  }
}

void WindowSystem::Pump() {
  if (TakeQuitRequest()) PostQuitMessage(0);
  if (backend_ != nullptr) backend_->PumpEvents(*this);
  const std::vector<ScriptedKeyMessage> due =
      keys_.TakeScriptMessages(TheRun().presented_frames() + 1);
  for (const ScriptedKeyMessage& key : due) {
    const HWND target = KeyTarget();
    if (target != nullptr) PostKeyMessage(target, key.virtual_key, key.down, false);
  }
}

HWND WindowSystem::KeyTarget() const {
  return windows_.empty() ? nullptr : windows_.rbegin()->first;
}

void WindowSystem::PostKeyMessage(HWND hwnd, int virtual_key, bool down, bool repeat) {
  // lParam: repeat count 1; bit 29 with Alt held; bit 30 the key was down
  // before; bit 31 set for a release. No scan code is reported.
  const bool alt = virtual_key == VK_MENU || keys_.RealKeyDown(VK_MENU);
  DWORD bits = 1;
  if (alt) bits |= 1u << 29;
  if (!down || repeat) bits |= 1u << 30;
  if (!down) bits |= 1u << 31;
  UINT message = down ? WM_KEYDOWN : WM_KEYUP;
  if (alt) message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
  PostMessage(hwnd, message, static_cast<WPARAM>(virtual_key), static_cast<LPARAM>(bits));
}

void WindowSystem::OnKey(HWND hwnd, int virtual_key, bool down, bool repeat) {
  keys_.OnRealKey(virtual_key, down);
  // A key the display reports before any window had the focus goes to the newest window.
  const HWND target = Find(hwnd) != nullptr ? hwnd : KeyTarget();
  if (target != nullptr) PostKeyMessage(target, virtual_key, down, repeat);
}

void WindowSystem::OnCloseRequest(HWND hwnd) {
  if (Find(hwnd) != nullptr) PostMessage(hwnd, WM_CLOSE, 0, 0);
}

void WindowSystem::OnResized(HWND hwnd, int client_width, int client_height, bool minimized) {
  WindowRecord* record = Find(hwnd);
  if (record == nullptr) return;
  record->minimized = minimized;
  PostMessage(hwnd, WM_SIZE, minimized ? kSizeMinimized : kSizeRestored,
              PackWords(client_width, client_height));
  if (!minimized) InvalidateClient(hwnd);
}

void WindowSystem::OnMoved(HWND hwnd, int client_x, int client_y) {
  if (Find(hwnd) != nullptr) PostMessage(hwnd, WM_MOVE, 0, PackWords(client_x, client_y));
}

void WindowSystem::OnFocusLost(HWND) { keys_.ReleaseRealKeys(); }

}  // namespace pelto::platform
