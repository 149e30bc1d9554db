// The thread's message queue and windows, on a stand-in backend of
// recorded windows: the Win32 layer's tests link no real backend.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/run.h"
#include "run/program_run.h"
#include "win32/quit_request.h"
#include "win32/recorded_windows.h"
#include "win32/window_backend.h"

namespace {

using pelto::platform::WindowParams;

// Filled by StartRecords and never reset between tests, so it describes whichever window was
// created first in the process.
std::optional<WindowParams> g_first_window;  // what the backend was started for
// PumpEvents empties this after reporting, so each entry is delivered once. The tests use globals
// to reach the backend because they never hold the instance that StartRecords hands over.
std::vector<HWND> g_exposures;               // what the next PumpEvents reports as exposed
struct Resize {
  HWND hwnd;
  bool minimized;
};
// PumpEvents reports these after the exposures and then empties the list.
std::vector<Resize> g_resizes;  // and as resized to 624 x 441, or minimised

// Stores the geometry it was given in RecordedWindows and makes events only from g_exposures and
// g_resizes. Opening cannot fail here, and showing or minimising a window has no effect on the
// backend's side.
class RecordsBackend final : public pelto::platform::WindowBackend {
 public:
  bool OpenWindow(HWND hwnd, const WindowParams& params, std::string*) override {
    windows_.Open(hwnd, params);
    return true;
  }
  void CloseWindow(HWND hwnd) override { windows_.Close(hwnd); }
  void SetVisible(HWND, bool) override {}
  void Minimize(HWND) override {}
  // The answer ignores the handle, so each window has the same client size whatever size it was
  // created with.
  void GetClientSize(HWND, int* width, int* height) override {
    *width = pelto::platform::kRecordedClientWidth;
    *height = pelto::platform::kRecordedClientHeight;
  }
  void GetWindowRect(HWND hwnd, RECT* rect) override { *rect = windows_.WindowRect(hwnd); }
  void PumpEvents(pelto::platform::BackendEvents& events) override {
    // Nothing reached from OnExposed may add to g_exposures, because growing the vector would
    // invalidate this loop. The same holds for g_resizes and OnResized below.
    for (HWND hwnd : g_exposures) events.OnExposed(hwnd);
    g_exposures.clear();
    for (const Resize& resize : g_resizes) {
      // A minimised window is reported with a 0 x 0 client area, any other with 624 x 441.
      events.OnResized(resize.hwnd, resize.minimized ? 0 : 624, resize.minimized ? 0 : 441,
                       resize.minimized);
    }
    g_resizes.clear();
  }
  // Returns at once. Events come only from the globals that the tests fill on their own thread, so
  // nothing could end a real wait.
  void WaitForEvents(int) override {}
  std::unique_ptr<pelto::platform::GlSurface> CreateGlSurface(HWND, std::string* error) override {
    *error = "no GL here";
    return nullptr;
  }
  int RefreshRateHz() override { return 0; }

 private:
  pelto::platform::RecordedWindows windows_;
};

// Copies the parameters into the global, so the tests can read them after this call has returned.
std::unique_ptr<pelto::platform::WindowBackend> StartRecords(const WindowParams& first_window,
                                                             std::string*) {
  g_first_window = first_window;
  return std::make_unique<RecordsBackend>();
}

// The name must match the value given to PELTO_VIDEO below.
constexpr pelto::platform::VideoBackendEntry kBackends[] = {{"records", false, &StartRecords}};

// Before anything reaches the run: the stand-in, whatever the developer's display.
const bool kRecords = [] {
  // Static, so that the run outlives this initialiser and lasts through the tests.
  static pelto::platform::ProgramRun run(kBackends);
  pelto::platform::InstallRun(run);
  // The last argument makes this replace a value that the environment already has.
  setenv("PELTO_VIDEO", "records", 1);
  // Cleared along with PELTO_FRAMES, so that values left in the developer's shell do not reach the
  // tests.
  unsetenv("PELTO_KEYS");
  unsetenv("PELTO_FRAMES");
  return true;
}();

// One call of RecordingProc. Inside MessageQueueTest the name Seen means the method, which hides
// this type.
struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
};
// Calls in the order they began, over all windows. SetUp empties it, and tests empty it again
// after creating a window so that index 0 is the first message they caused themselves.
std::vector<Seen> g_seen;
// What RecordingProc answers to WM_CREATE: 0 accepts the window and -1 refuses it. SetUp puts it
// back to 0.
LRESULT g_create_result = 0;

// Records a message before handling it, so a message sent from inside the handling is listed
// later: WM_CLOSE comes first, then the WM_DESTROY that DefWindowProc causes. The WM_CREATE checks
// apply to each window that uses this procedure, so every such window must be titled "Test window"
// and be 640 wide; the height is free.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  g_seen.push_back({hwnd, message, wparam});
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    EXPECT_STREQ(create->lpszName, "Test window");
    EXPECT_EQ(create->cx, 640);
    // Does not go on to DefWindowProc, so the test alone decides whether creation succeeds.
    return g_create_result;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Shared set-up for tests that use the one queue of the test thread. Windows go into windows_ so
// that TearDown can remove them, and the queue is emptied so that no message or quit leaks into
// the next test.
class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A function's static is initialised once per process, so the class is registered for the
    // first test only and stays for the others. Registering the same name again would return 0.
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

  // The windows must go before the queue is drained. WM_PAINT is made anew until its window is
  // validated, and this loop dispatches nothing, so a visible window still alive would keep it
  // running forever. Handles that a test has already destroyed only make DestroyWindow return
  // FALSE. The drain also takes a pending quit.
  void TearDown() override {
    for (HWND hwnd : windows_) DestroyWindow(hwnd);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // Gives the title and width that RecordingProc checks. A refused window returns null and is not
  // tracked.
  HWND Create() {
    HWND hwnd =
        CreateWindowExA(0, "Queue_Test", "Test window", WS_OVERLAPPEDWINDOW, 100, 100, 640, 480,
                        GetDesktopWindow(), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (hwnd != nullptr) windows_.push_back(hwnd);
    return hwnd;
  }

  // True if the message reached any window since g_seen was last cleared, at whatever position.
  bool Seen(UINT message) const {
    for (const auto& s : g_seen) {
      if (s.message == message) return true;
    }
    return false;
  }

  // Windows for TearDown to destroy. A test that calls CreateWindowEx itself must add its window
  // here or destroy it.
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
  // The window was never shown, so no WM_PAINT can turn up here in place of the removed message.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueueTest, PostedMessagesComeInOrderBeforeQuit) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  PostMessageA(hwnd, WM_USER + 1, 0, 0);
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
  // The 0 is what ends an ordinary message loop. The code given to PostQuitMessage arrives in
  // wParam.
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  // Getting the quit used it up, so it is not reported a second time.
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
  ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  // As a window filter, -1 selects only messages posted with a null window, while a null filter
  // accepts them all.
  const HWND thread_only = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
  ASSERT_TRUE(PeekMessageA(&msg, thread_only, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
  EXPECT_EQ(msg.hwnd, nullptr);
  // Only WM_USER + 1 is still queued, which lies below the range.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE));
  PostQuitMessage(0);
  // The same range now yields the quit. It is looked at without removal, so it is still pending at
  // the next look.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 9, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  // The message of window a is still first for an unfiltered look.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  // The quit is still waiting after this, and TearDown drains it.
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
}

TEST_F(MessageQueueTest, DispatchCallsTheWindowProcedure) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  // Drops the messages that creation sent, so that the size check below counts the dispatch alone.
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

// WM_DESTROY is sent from within DestroyWindow, with no message loop running. Once that returns
// the handle is dead, and the calls that follow fail with FALSE.
TEST_F(MessageQueueTest, DestroyWindowSendsDestroyAtOnceAndInvalidatesTheHandle) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(IsWindow(hwnd));
  g_seen.clear();
  ASSERT_TRUE(DestroyWindow(hwnd));
  ASSERT_FALSE(g_seen.empty());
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
  // Cleared after the message is taken and before it is dispatched, so index 0 must be WM_CLOSE
  // itself.
  g_seen.clear();
  DispatchMessageA(&msg);
  ASSERT_GE(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(g_seen[1].message, static_cast<UINT>(WM_DESTROY));
  EXPECT_FALSE(IsWindow(hwnd));
  // DefWindowProc must also cope with a null window and answers 0.
  EXPECT_EQ(DefWindowProcA(nullptr, WM_USER, 0, 0), 0);
}

TEST_F(MessageQueueTest, CreateSendsCreateAndRefusalDestroys) {
  ASSERT_NE(Create(), nullptr);
  EXPECT_TRUE(Seen(WM_CREATE));
  // RecordingProc now answers WM_CREATE with -1. CreateWindowEx then destroys the half-made
  // window, which is why WM_DESTROY is seen, and returns null.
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
  // When other tests have run before, this is not the first window. The checks still hold, because
  // the windows that those tests create first have the same title, size and sizing frame.
  ASSERT_NE(Create(), nullptr);
  ASSERT_TRUE(g_first_window.has_value());
  EXPECT_EQ(g_first_window->title, "Test window");
  EXPECT_EQ(g_first_window->width, 640);
  EXPECT_EQ(g_first_window->height, 480);
  EXPECT_TRUE(g_first_window->resizable);  // WS_OVERLAPPEDWINDOW has a sizing frame
  // The height of 200 differs from 480, so a second start of the backend would show in
  // g_first_window. The width stays 640 because RecordingProc checks it.
  HWND second = CreateWindowExA(0, "Queue_Test", "Test window", 0, 0, 0, 640, 200, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(second, nullptr);
  windows_.push_back(second);
  EXPECT_EQ(g_first_window->height, 480);  // started once, for the first
}

// The outer rectangle is in screen coordinates and follows from the creation arguments: 100 + 640
// = 740 and 100 + 480 = 580. The client rectangle starts at 0, 0 and has the backend's fixed size.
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
  EXPECT_EQ(outer.right, 740);
  EXPECT_EQ(outer.bottom, 580);
  // ShowWindow returns the earlier visibility and not success, so the first call gives FALSE and
  // the second TRUE.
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
  // The name is new, so only the wrong structure size can cause this refusal.
  wc.cbSize = 0;
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  EXPECT_EQ(RegisterClassExA(nullptr), 0);
}

TEST_F(MessageQueueTest, BadArguments) {
  MSG msg{};
  // An error is -1, distinct from the 0 of a quit. A loop that tests only for non-zero would
  // therefore carry on after an error.
  EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
  EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
  EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessageA(nullptr), 0);
  EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0), 0);
}

// The request made outside the queue is turned into an ordinary quit when messages are fetched,
// and like PostQuitMessage it waits behind what was posted.
TEST_F(MessageQueueTest, SignalQuitRequestBecomesQuitMessage) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  PostMessageA(hwnd, WM_USER, 0, 0);
  pelto::platform::RequestQuitFromSignal();
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));  // what was posted still comes first
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));  // one request, one quit
}

// Painting: WM_PAINT is made, not queued, for a visible window with
// something to paint, after every posted message and the quit, and until
// the update region is validated.
class PaintTest : public MessageQueueTest {
 protected:
  // A shown window whose first paint is done.
  HWND Painted() {
    // Showing the window makes its whole client area need painting. ValidateRect with a null
    // rectangle clears that without a WM_PAINT being handled, and g_seen is emptied, so the test
    // starts with nothing waiting and nothing recorded. Returns null if creation fails, which
    // callers must check.
    HWND hwnd = Create();
    if (hwnd == nullptr) return nullptr;
    ShowWindow(hwnd, SW_SHOW);
    ValidateRect(hwnd, nullptr);
    g_seen.clear();
    return hwnd;
  }

  // Looks without removing. WM_PAINT comes last, so this is also false while a posted message or a
  // quit is ahead of it. The look pumps the backend, so entries in g_exposures and g_resizes take
  // effect here.
  static bool PaintWaits(HWND hwnd) {
    MSG msg{};
    return PeekMessage(&msg, hwnd, 0, 0, PM_NOREMOVE) && msg.message == WM_PAINT &&
           msg.hwnd == hwnd;
  }

  // Starts from -1 values, which match no rectangle the tests expect, so a call that wrote nothing
  // would be noticed. The FALSE asks for no erase.
  static RECT UpdateRect(HWND hwnd) {
    RECT rect{-1, -1, -1, -1};
    GetUpdateRect(hwnd, &rect, FALSE);
    return rect;
  }
};

// RECT is a plain C structure without operator==.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(PaintTest, AShownWindowIsPaintedUntilThePaintValidatesIt) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(PaintWaits(hwnd));  // hidden: nothing to paint
  ShowWindow(hwnd, SW_SHOW);
  MSG msg{};
  // Even with PM_REMOVE the paint is not used up, because it is made from the update region and
  // not held in the queue.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_TRUE(PaintWaits(hwnd));  // taking the message does not validate
  g_seen.clear();
  DispatchMessage(&msg);  // the procedure leaves it to DefWindowProc, which validates
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_PAINT));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(PaintTest, PostedMessagesAndTheQuitComeBeforeThePaint) {
  HWND hwnd = Create();
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  PostMessage(hwnd, WM_USER + 1, 0, 0);
  PostQuitMessage(4);
  MSG msg{};
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 4u);
  // The queue goes on working after the quit was returned, and the paint that waited behind it now
  // appears.
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  // The paint is not dispatched, so it still waits and gives the filters below something to hold
  // back.
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  // Filters: another window's, the thread's, or a range without WM_PAINT get none.
  HWND other = Create();
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(PeekMessage(&msg, other, 0, 0, PM_NOREMOVE));
  EXPECT_FALSE(
      PeekMessage(&msg, reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)), 0, 0, PM_NOREMOVE));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYUP, PM_NOREMOVE));
  // A range that includes WM_PAINT finds it, which shows that the failed looks above did not lose
  // it.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(PaintTest, InvalidatedRectanglesAddUpAndBeginPaintTakesThem) {
  HWND hwnd = Painted();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(PaintWaits(hwnd));
  // The rectangle may be null when only the answer matters: whether anything needs painting.
  EXPECT_EQ(GetUpdateRect(hwnd, nullptr, FALSE), FALSE);
  // The region is kept as one rectangle. Left is min(10, 30) = 10, top min(10, 5) = 5, right
  // max(20, 40) = 40 and bottom max(20, 15) = 20.
  const RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
  ASSERT_TRUE(InvalidateRect(hwnd, &a, FALSE));
  ASSERT_TRUE(InvalidateRect(hwnd, &b, FALSE));
  EXPECT_TRUE(PaintWaits(hwnd));
  EXPECT_TRUE(SameRect(UpdateRect(hwnd), RECT{10, 5, 40, 20}));  // the bounding box

  PAINTSTRUCT paint{};
  // Hands the update rectangle over in rcPaint and validates it at once, so no paint waits even
  // before EndPaint.
  const HDC dc = BeginPaint(hwnd, &paint);
  EXPECT_NE(dc, nullptr);
  EXPECT_EQ(paint.hdc, dc);
  EXPECT_TRUE(SameRect(paint.rcPaint, RECT{10, 5, 40, 20}));
  EXPECT_FALSE(paint.fErase);  // no erase was asked for
  EXPECT_FALSE(PaintWaits(hwnd));
  EXPECT_TRUE(EndPaint(hwnd, &paint));

  // Clipped to the client area (624 x 441); outside it, nothing waits.
  const RECT over_edge{600, 400, 700, 500}, outside{700, 0, 800, 10};
  InvalidateRect(hwnd, &outside, FALSE);
  EXPECT_FALSE(PaintWaits(hwnd));
  InvalidateRect(hwnd, &over_edge, FALSE);
  // The right edge is cut from 700 to 624 and the bottom from 500 to 441. The rectangle called
  // outside starts at 700, past the right edge, so nothing of it was left to add.
  EXPECT_TRUE(SameRect(UpdateRect(hwnd), RECT{600, 400, 624, 441}));
  EXPECT_FALSE(InvalidateRect(reinterpret_cast<HWND>(0x1234), nullptr, FALSE));
}

TEST_F(PaintTest, ValidateRectTakesOutWhatLeavesARectangle) {
  HWND hwnd = Painted();
  ASSERT_NE(hwnd, nullptr);
  InvalidateRect(hwnd, nullptr, FALSE);  // the whole client area
  EXPECT_TRUE(SameRect(UpdateRect(hwnd), RECT{0, 0, 624, 441}));
  // A strip is taken out only if it spans the region in one direction. The first covers the full
  // width, so the top moves to 100. The last covers the full remaining height, so the left edge
  // moves to 50. The one between lies inside, and the region stays larger than strictly needed, so
  // no unpainted part is lost.
  const RECT top{0, 0, 624, 100}, hole{100, 200, 200, 300}, left{0, 0, 50, 441};
  ValidateRect(hwnd, &top);
  EXPECT_TRUE(SameRect(UpdateRect(hwnd), RECT{0, 100, 624, 441}));
  ValidateRect(hwnd, &hole);  // what is left is no rectangle: the region stays
  EXPECT_TRUE(SameRect(UpdateRect(hwnd), RECT{0, 100, 624, 441}));
  ValidateRect(hwnd, &left);
  EXPECT_TRUE(SameRect(UpdateRect(hwnd), RECT{50, 100, 624, 441}));
  // Exactly what remains, so validating it leaves the region empty.
  const RECT rest{50, 100, 624, 441};
  ValidateRect(hwnd, &rest);
  EXPECT_FALSE(PaintWaits(hwnd));
}

TEST_F(PaintTest, AnEraseIsSentToTheProcedureByBeginPaint) {
  HWND hwnd = Painted();
  ASSERT_NE(hwnd, nullptr);
  InvalidateRect(hwnd, nullptr, TRUE);
  PAINTSTRUCT paint{};
  ASSERT_NE(BeginPaint(hwnd, &paint), nullptr);
  EndPaint(hwnd, &paint);
  // BeginPaint calls the procedure directly, so the erase is recorded without any dispatch, and it
  // is the only message sent.
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_ERASEBKGND));
  // fErase reports whether the program still has to erase the background itself.
  EXPECT_TRUE(paint.fErase);  // the class has no brush: DefWindowProc erased nothing

  // With a brush DefWindowProc answers that it erased.
  WNDCLASSEX wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = RecordingProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "Paint_Test_Brush";
  ASSERT_NE(RegisterClassEx(&wc), 0);
  // WS_VISIBLE makes the window need painting and erasing from the start, without ShowWindow.
  HWND brushed = CreateWindowEx(0, "Paint_Test_Brush", "Test window", WS_VISIBLE, 0, 0, 640, 480,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(brushed, nullptr);
  windows_.push_back(brushed);
  ASSERT_NE(BeginPaint(brushed, &paint), nullptr);
  EXPECT_FALSE(paint.fErase);
  EXPECT_EQ(BeginPaint(reinterpret_cast<HWND>(0x1234), &paint), nullptr);
}

// UpdateWindow calls the procedure directly, without the queue. It returns TRUE whether or not
// there was anything to paint, and FALSE for a handle that is no window.
TEST_F(PaintTest, UpdateWindowPaintsAtOnceWhenSomethingWaits) {
  HWND hwnd = Painted();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(UpdateWindow(hwnd));
  EXPECT_TRUE(g_seen.empty());  // nothing waited
  InvalidateRect(hwnd, nullptr, FALSE);
  EXPECT_TRUE(UpdateWindow(hwnd));
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_PAINT));
  EXPECT_FALSE(PaintWaits(hwnd));  // DefWindowProc's paint validated
  EXPECT_FALSE(UpdateWindow(reinterpret_cast<HWND>(0x1234)));
}

TEST_F(PaintTest, AnExposedWindowIsPaintedAgainAndADestroyedOneNever) {
  HWND hwnd = Painted();
  ASSERT_NE(hwnd, nullptr);
  g_exposures.push_back(hwnd);
  EXPECT_TRUE(PaintWaits(hwnd));  // the look pumps the backend's events
  // An exposure invalidates the whole client area, whatever was valid before.
  EXPECT_TRUE(SameRect(UpdateRect(hwnd), RECT{0, 0, 624, 441}));
  // The paint that was waiting goes with the window.
  DestroyWindow(hwnd);
  MSG msg{};
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  g_exposures.push_back(hwnd);  // an event for a window already gone changes nothing
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(PaintTest, AResizedWindowIsPaintedAfterItsSizeMessageButAMinimisedOneIsNot) {
  HWND hwnd = Painted();
  ASSERT_NE(hwnd, nullptr);
  g_resizes.push_back({hwnd, true});
  MSG msg{};
  // Pumps the resize and takes the WM_SIZE it produced. The backend's list is then empty, so the
  // next look reports no further resize.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_SIZE));
  EXPECT_FALSE(PaintWaits(hwnd));
  g_resizes.push_back({hwnd, false});
  // The size message is queued and the paint is not, so WM_SIZE is found first although both are
  // due.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_SIZE));
  EXPECT_EQ(LOWORD(msg.lParam), 624);
  EXPECT_TRUE(PaintWaits(hwnd));
  EXPECT_TRUE(SameRect(UpdateRect(hwnd), RECT{0, 0, 624, 441}));
}

// The generic names are the A functions: a plain WNDCLASS, CreateWindow
// without an extended style, and UnregisterClass.
TEST_F(MessageQueueTest, PlainClassesRegisterAndUnregister) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandle(nullptr);
  wc.lpszClassName = "Plain_Class";
  const ATOM atom = RegisterClass(&wc);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClass(&wc), 0);  // already there
  HWND hwnd = CreateWindow("Plain_Class", "Test window", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                           nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // A class cannot be removed while a window uses it. The window is destroyed next, and then the
  // same call succeeds, with the name in another case.
  EXPECT_FALSE(UnregisterClass("Plain_Class", wc.hInstance));  // a window of it exists
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClass("plain_class", wc.hInstance));
  EXPECT_FALSE(UnregisterClass("Plain_Class", wc.hInstance));
  EXPECT_EQ(CreateWindow("Plain_Class", "x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(RegisterClass(&wc), atom);  // the freed atom is the lowest free one again
  // MAKEINTATOM passes the atom where a name is expected, so a class can also be removed by its
  // number.
  EXPECT_TRUE(UnregisterClass(MAKEINTATOM(atom), nullptr));
  EXPECT_EQ(RegisterClass(nullptr), 0);
}

}  // namespace
