// The thread's message queue and windows, on a stand-in backend of
// recorded windows: the Win32 layer's tests link no real backend.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "settings/video_backends.h"
#include "win32/quit_request.h"
#include "win32/recorded_windows.h"
#include "win32/window_backend.h"

namespace {

using pelto::platform::WindowParams;

// Empty until StartRecords runs, then kept for the rest of the process, across tests. Whichever
// test opens the first window does so through Create(), with the same title and size, so the
// values checked later don't depend on the order of the tests.
std::optional<WindowParams> g_first_window;  // what the backend was started for

// Opening, closing and window rectangles go to the RecordedWindows member; the event calls do
// nothing, so this backend never adds input of its own to the queue. A test therefore meets only
// what it posts or what its window calls cause.
class RecordsBackend final : public pelto::platform::WindowBackend {
 public:
  bool OpenWindow(HWND hwnd, const WindowParams& params, std::string*) override {
    windows_.Open(hwnd, params);
    return true;
  }
  void CloseWindow(HWND hwnd) override { windows_.Close(hwnd); }
  void SetVisible(HWND, bool) override {}
  void Minimize(HWND) override {}
  // The size is the same for every handle and ignores the window's outer size.
  // RecordedWindowGeometry expects 624 by 441 for a window of 640 by 480.
  void GetClientSize(HWND, int* width, int* height) override {
    *width = pelto::platform::kRecordedClientWidth;
    *height = pelto::platform::kRecordedClientHeight;
  }
  void GetWindowRect(HWND hwnd, RECT* rect) override { *rect = windows_.WindowRect(hwnd); }
  void PumpEvents(pelto::platform::BackendEvents&) override {}
  void WaitForEvents(int) override {}
  // Reports failure through both the error text and the null result; nothing in these tests draws.
  std::unique_ptr<pelto::platform::GlSurface> CreateGlSurface(HWND, std::string* error) override {
    *error = "no GL here";
    return nullptr;
  }
  int RefreshRateHz() override { return 0; }

 private:
  pelto::platform::RecordedWindows windows_;
};

std::unique_ptr<pelto::platform::WindowBackend> StartRecords(const WindowParams& first_window,
                                                             std::string*) {
  // Stores a copy, so the test can read the parameters long after the call that passed them has
  // returned.
  g_first_window = first_window;
  return std::make_unique<RecordsBackend>();
}

// The name here must match the value given to PELTO_VIDEO below, or this backend is not the one
// asked for.
constexpr pelto::platform::VideoBackendEntry kBackends[] = {{"records", false, &StartRecords}};

// Before anything reads the settings: the stand-in, whatever the developer's display.
const bool kRecords = [] {
  // Runs while the globals are initialized, before main and so before any test can open a window.
  pelto::platform::RegisterVideoBackends(kBackends);
  // The last argument makes setenv replace a value that is already exported.
  setenv("PELTO_VIDEO", "records", 1);
  unsetenv("PELTO_KEYS");
  unsetenv("PELTO_FRAMES");
  return true;
}();

struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
};
// Filled by RecordingProc for every window of the test class, including while TearDown destroys
// them, which is why SetUp empties it. Tests also clear it midway so that index 0 is the first
// message of the step they check.
std::vector<Seen> g_seen;
// What RecordingProc answers to WM_CREATE: 0 accepts the window, -1 refuses it.
LRESULT g_create_result = 0;

// Records each message before acting on it. WM_CREATE is answered here with g_create_result;
// everything else goes on to DefWindowProcA, which is what turns WM_CLOSE into a destroyed window.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  g_seen.push_back({hwnd, message, wparam});
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    // These checks run for every window of the class, so a test that calls CreateWindowExA itself
    // must keep this title and a width of 640.
    EXPECT_STREQ(create->lpszName, "Test window");
    EXPECT_EQ(create->cx, 640);
    return g_create_result;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A static local, so the class is registered once per process. Registering the name again
    // would return 0 and fail the assertion below in every test after the first.
    static const ATOM atom = [] {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = RecordingProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "Queue_Test";
      return RegisterClassExA(&wc);
    }();
    ASSERT_NE(atom, 0);
    g_seen.clear();
    g_create_result = 0;
  }

  void TearDown() override {
    // The list may still hold windows that a test has destroyed itself; for those DestroyWindow
    // just returns FALSE.
    for (HWND hwnd : windows_) DestroyWindow(hwnd);
    MSG msg;
    // The queue belongs to the thread and outlives the test, so it is emptied here. The filter
    // test, for example, only peeks at its WM_QUIT, which would otherwise turn up in the next
    // test.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  HWND Create() {
    HWND hwnd =
        CreateWindowExA(0, "Queue_Test", "Test window", WS_OVERLAPPEDWINDOW, 100, 100, 640, 480,
                        GetDesktopWindow(), nullptr, GetModuleHandleA(nullptr), nullptr);
    // Only windows that were really created are kept for TearDown; a refused one gives null, which
    // the caller gets back unchanged.
    if (hwnd != nullptr) windows_.push_back(hwnd);
    return hwnd;
  }

  // Inside the fixture this name hides the struct Seen, so the loop uses auto for the element
  // type.
  bool Seen(UINT message) const {
    for (const auto& s : g_seen) {
      if (s.message == message) return true;
    }
    return false;
  }

  std::vector<HWND> windows_;
};

TEST_F(MessageQueueTest, PeekNoRemoveLeavesTheMessage) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(PostMessageA(hwnd, WM_USER + 1, 7, 8));
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(msg.lParam, 8);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueueTest, PostedMessagesComeInOrderBeforeQuit) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  PostMessageA(hwnd, WM_USER + 1, 0, 0);
  // A quit is held back until no posted message is left. The order is therefore WM_USER + 1,
  // WM_USER + 2, then WM_QUIT with 3 in wParam.
  PostQuitMessage(3);
  PostMessageA(hwnd, WM_USER + 2, 0, 0);  // posted after the quit, still comes first
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  // Peeking at the quit leaves it; getting it returns 0 with the exit code.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, FiltersByWindowAndRangeButQuitIgnoresTheRange) {
  HWND a = Create();
  HWND b = Create();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  PostMessageA(a, WM_USER + 1, 0, 0);
  PostMessageA(b, WM_USER + 2, 0, 0);
  PostMessageA(nullptr, WM_USER + 3, 0, 0);  // a thread message
  MSG msg{};
  // The filter on b passes over the older message of a, which stays queued.
  ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  // The handle value -1 selects only messages posted without a window.
  const HWND thread_only = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
  ASSERT_TRUE(PeekMessageA(&msg, thread_only, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
  EXPECT_EQ(msg.hwnd, nullptr);
  // Only WM_USER + 1 is left, which lies outside the range 5 to 9, so nothing is found until the
  // quit is posted.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE));
  PostQuitMessage(0);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 9, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  // The message of window a is still first for an unfiltered look.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
}

TEST_F(MessageQueueTest, DispatchCallsTheWindowProcedure) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  // Drops what creating the window recorded, so the count of one below covers the dispatched key
  // alone.
  g_seen.clear();
  PostMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_TRUE(TranslateMessage(&msg));
  DispatchMessageA(&msg);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].hwnd, hwnd);
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(g_seen[0].wparam, static_cast<WPARAM>(VK_ESCAPE));
}

TEST_F(MessageQueueTest, DestroyWindowSendsDestroyAtOnceAndInvalidatesTheHandle) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(IsWindow(hwnd));
  g_seen.clear();
  ASSERT_TRUE(DestroyWindow(hwnd));
  ASSERT_FALSE(g_seen.empty());
  // WM_DESTROY is sent straight to the window procedure: no message loop has run since
  // DestroyWindow was called.
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_DESTROY));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));
  RECT rect;
  EXPECT_FALSE(GetClientRect(hwnd, &rect));
}

TEST_F(MessageQueueTest, DefWindowProcClosesByDestroying) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  PostMessageA(hwnd, WM_CLOSE, 0, 0);
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  g_seen.clear();
  DispatchMessageA(&msg);
  ASSERT_GE(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(g_seen[1].message, static_cast<UINT>(WM_DESTROY));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(DefWindowProcA(nullptr, WM_USER, 0, 0), 0);
}

TEST_F(MessageQueueTest, CreateSendsCreateAndRefusalDestroys) {
  ASSERT_NE(Create(), nullptr);
  EXPECT_TRUE(Seen(WM_CREATE));
  // Answering WM_CREATE with -1 makes CreateWindowExA destroy the half-made window and return
  // null.
  g_create_result = -1;
  g_seen.clear();
  EXPECT_EQ(Create(), nullptr);
  EXPECT_TRUE(Seen(WM_DESTROY));
  EXPECT_EQ(
      CreateWindowExA(0, "No_Such_Class", "x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
}

// The backend starts with the first window, and is told what it asked for.
TEST_F(MessageQueueTest, BackendStartsForTheFirstWindow) {
  ASSERT_NE(Create(), nullptr);
  ASSERT_TRUE(g_first_window.has_value());
  EXPECT_EQ(g_first_window->title, "Test window");
  EXPECT_EQ(g_first_window->width, 640);
  EXPECT_EQ(g_first_window->height, 480);
  EXPECT_TRUE(g_first_window->resizable);  // WS_OVERLAPPEDWINDOW has a sizing frame
  // Only the height differs in a way the test reads: if the backend were started again for this
  // window, g_first_window would hold 200 instead of 480.
  HWND second = CreateWindowExA(0, "Queue_Test", "Test window", 0, 0, 0, 640, 200, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(second, nullptr);
  windows_.push_back(second);
  EXPECT_EQ(g_first_window->height, 480);  // started once, for the first
}

TEST_F(MessageQueueTest, RecordedWindowGeometry) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  RECT client{};
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.right, 624);
  EXPECT_EQ(client.bottom, 441);
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(hwnd, &outer));
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 100);
  // The outer rectangle is position plus size, 100 + 640 and 100 + 480, while the client rectangle
  // above starts at 0, 0.
  EXPECT_EQ(outer.right, 740);
  EXPECT_EQ(outer.bottom, 580);
  // The result tells whether the window was visible before the call, not whether the call worked,
  // so the first gives FALSE and the second TRUE.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWDEFAULT));  // was hidden
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWDEFAULT));
  EXPECT_TRUE(Seen(WM_SHOWWINDOW));
  EXPECT_TRUE(UpdateWindow(hwnd));
}

TEST_F(MessageQueueTest, ClassesAndHandles) {
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
  EXPECT_NE(GetDesktopWindow(), nullptr);
  EXPECT_TRUE(IsWindow(GetDesktopWindow()));
  EXPECT_FALSE(IsWindow(nullptr));
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "queue_test";  // names are compared without case
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  wc.lpszClassName = "Queue_Test_2";
  // The name is new this time, so the wrong structure size alone must cause the refusal.
  wc.cbSize = 0;
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  EXPECT_EQ(RegisterClassExA(nullptr), 0);
}

TEST_F(MessageQueueTest, BadArguments) {
  MSG msg{};
  // Errors give -1, distinct from the 0 that means quit.
  EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
  EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
  EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessageA(nullptr), 0);
  EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0), 0);
}

TEST_F(MessageQueueTest, SignalQuitRequestBecomesQuitMessage) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  PostMessageA(hwnd, WM_USER, 0, 0);
  // The request is held like PostQuitMessage's: it becomes WM_QUIT only once the posted messages
  // are gone.
  pelto::platform::RequestQuitFromSignal();
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));  // what was posted still comes first
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));  // one request, one quit
}

}  // namespace
