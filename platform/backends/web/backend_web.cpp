// The web window backend, for the browser build: the page's canvas is the
// client area of the program's window, and the page's keyboard and on-screen
// controls its input, through Emscripten's html5 API and one exported
// function. The GL surface is a WebGL 2 context on the canvas.
//
// Supported: one window that owns the canvas (the first one opened). The
// page sizes the canvas: its drawing buffer is its CSS box in device pixels,
// and that is the client area, read when asked; a change is reported as a
// resize (the back buffer keeps the size the device was made with and the
// present stretches it, as for a resized desktop window). Key presses and
// releases as WM_KEYDOWN/WM_KEYUP for the keys of the KeyboardEvent.code
// table while the canvas has the focus (the events are registered on the
// canvas); only the viewer's own keys are kept from the browser, so Tab and
// its shortcuts still work. Losing the focus releases held keys. The page's
// on-screen controls hold keys through pelto_web_key(), whatever has the
// focus. While the page is hidden, presents wait, so frames do not advance.
// Further windows are records without a canvas (win32/recorded_windows.h),
// as headless.
// Not supported: moving, minimising, the close box (a page has none), mouse
// input.
//
// The viewer's message loop never returns to the browser, so presenting
// does: Swap suspends the program (Asyncify), for one turn of the browser's
// event loop or, with vsync, until the browser's next animation frame, so
// that the browser sets the pace and no frame is drawn that it will not
// show. Events arrive while the program is suspended; they are queued here
// and reported by the next PumpEvents. A key that goes down and up between
// two frames is let go only after the next present (or wait for messages),
// so the frame reads it held.
#include "backends/web/backend_web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstddef>
#include <vector>

#include "backends/web/web_keymap.h"
#include "gl/gl_api.h"
#include "win32/recorded_windows.h"

namespace pelto::platform {
namespace {

constexpr const char* kCanvas = "#canvas";
// How often a present in a hidden page looks whether it is shown again
// (browsers run a hidden page's timers once a second at most anyway).
constexpr unsigned kHiddenPollMs = 100;

EM_JS(int, PageIsHidden, (), { return document.hidden ? 1 : 0; });

// Suspends the program until the browser's next animation frame and resumes
// it from that frame's callback, so what it draws next is shown at that
// frame's paint. As emscripten_sleep does with its timer: the pending wait
// keeps the runtime alive, and the callback goes through callUserCallback,
// which ends the runtime once the program has returned from main. (An
// import of web/CMakeLists.txt's ASYNCIFY_IMPORTS.)
EM_JS(void, WaitForAnimationFrame, (), {
  Asyncify.handleSleep(function(wakeUp) {
    runtimeKeepalivePush();
    requestAnimationFrame(function() {
      runtimeKeepalivePop();
      callUserCallback(wakeUp);
    });
  });
});

// Presents so far, and waits for messages: a tap's release is let go only
// after one of them, once a frame (or a program that draws only when asked,
// between its messages) has seen the key held.
long frames_ended = 0;

// Tells the page that a frame is on the canvas (it stops saying "loading").
EM_JS(void, TellPageFirstFrame, (), {
  if (Module['peltoFirstFrame']) Module['peltoFirstFrame']();
});

class WebGlSurface final : public GlSurface {
 public:
  explicit WebGlSurface(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context) : context_(context) {}
  // The canvas keeps the last frame: the context was made with
  // preserveDrawingBuffer, and deleting it leaves the canvas as it is.
  // (Deleting it also drops the canvas's event handlers: the run is over.)
  ~WebGlSurface() override { emscripten_webgl_destroy_context(context_); }
  WebGlSurface(const WebGlSurface&) = delete;
  WebGlSurface& operator=(const WebGlSurface&) = delete;

  bool MakeCurrent() override {
    if (emscripten_webgl_get_current_context() == context_) return true;
    return emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS;
  }
  bool IsHeadless() const override { return false; }
  void GetDrawableSize(int* width, int* height) const override {
    emscripten_webgl_get_drawing_buffer_size(context_, width, height);
  }
  // WebGL shows the canvas whenever control returns to the browser: the
  // program hands it at least one turn of the event loop per frame. With
  // vsync the present waits for the next animation frame, as a desktop
  // present waits for the display's refresh: the browser runs animation
  // frames at the display's rate, fewer when it cannot paint that often
  // (and none while the page is hidden), so the program draws no frame
  // that the page will not show, and input is handled between frames.
  void Swap() override {
    if (!presented_) {
      // The first frame is on the canvas: the page's start-up ends here.
      presented_ = true;
      EM_ASM(performance.mark('pelto-first-frame'));
      TellPageFirstFrame();
    }
    ++frames_ended;
    // A hidden tab draws nothing: the frame after this one waits until the
    // page is shown again.
    while (PageIsHidden()) emscripten_sleep(kHiddenPollMs);
    if (vsync_) {
      WaitForAnimationFrame();
    } else {
      emscripten_sleep(0);
    }
  }
  // A vsync present waits for the animation frame (Swap): the display's
  // pace here, so the run does not pace it a second time.
  bool SetSwapInterval(bool vsync) override {
    vsync_ = vsync;
    return vsync;
  }
  int RefreshRateHz() const override { return 0; }

 private:
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
  bool vsync_ = true;
  bool presented_ = false;
};

struct PendingKey {
  int virtual_key;
  bool down;
  bool repeat;
};

class WebBackend;
WebBackend* the_backend = nullptr;  // for the page's on-screen controls

class WebBackend final : public WindowBackend {
 public:
  WebBackend() {
    emscripten_set_keydown_callback(kCanvas, this, false, &WebBackend::OnKeyEvent);
    emscripten_set_keyup_callback(kCanvas, this, false, &WebBackend::OnKeyEvent);
    emscripten_set_blur_callback(kCanvas, this, false, &WebBackend::OnBlur);
    the_backend = this;
  }
  ~WebBackend() override {
    if (the_backend == this) the_backend = nullptr;
  }
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // A key held or let go on the page's on-screen controls.
  void OnControlKey(int virtual_key, bool down) { keys_.push_back({virtual_key, down, false}); }

  bool OpenWindow(HWND hwnd, const WindowParams& params, std::string*) override {
    windows_.Open(hwnd, params);
    if (canvas_window_ == nullptr) canvas_window_ = hwnd;
    return true;
  }
  void CloseWindow(HWND hwnd) override {
    windows_.Close(hwnd);
    if (hwnd == canvas_window_) canvas_window_ = nullptr;
  }
  void SetVisible(HWND, bool) override {}
  void Minimize(HWND) override {}

  void GetClientSize(HWND, int* width, int* height) override { CanvasSize(width, height); }
  void GetWindowRect(HWND hwnd, RECT* rect) override { *rect = windows_.WindowRect(hwnd); }

  void PumpEvents(BackendEvents& events) override {
    std::vector<PendingKey> keys;
    keys.swap(keys_);
    const bool lost = focus_lost_;
    focus_lost_ = false;
    if (canvas_window_ == nullptr) return;
    int width = 0;
    int height = 0;
    CanvasSize(&width, &height);
    if (width != reported_width_ || height != reported_height_) {
      if (reported_width_ != 0) events.OnResized(canvas_window_, width, height, false);
      reported_width_ = width;
      reported_height_ = height;
    }
    // A key that went down since the last present (or wait) and is already
    // let go stays down until the next one: the frame in between reads it
    // held, so a tap shorter than a frame still moves the view a step. What
    // came after that release waits with it, in order.
    std::size_t delivered = 0;
    for (; delivered < keys.size(); ++delivered) {
      const PendingKey& key = keys[delivered];
      long& down_at = down_at_present_[static_cast<std::size_t>(key.virtual_key) & 0xFF];
      if (!key.down && down_at == frames_ended) break;
      if (key.down) down_at = frames_ended;
      events.OnKey(canvas_window_, key.virtual_key, key.down, key.repeat);
    }
    keys_.insert(keys_.begin(), keys.begin() + static_cast<std::ptrdiff_t>(delivered), keys.end());
    if (lost) events.OnFocusLost(canvas_window_);
  }
  // Gives the browser the time: events can only arrive while the program
  // is suspended.
  void WaitForEvents(int timeout_ms) override {
    ++frames_ended;
    emscripten_sleep(timeout_ms > 0 ? timeout_ms : 0);
  }

  std::unique_ptr<GlSurface> CreateGlSurface(HWND hwnd, std::string* error) override {
    if (!windows_.Contains(hwnd)) {
      *error = "no such window";
      return nullptr;
    }
    if (hwnd != canvas_window_) {
      *error = "the page has one canvas, and another window owns it";
      return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The device draws into its own back buffer and copies it here: the
    // canvas needs no depth and no multisampling (a copy into a multisampled
    // buffer is not allowed), and it is opaque like a window.
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.preserveDrawingBuffer = true;  // the last frame stays after the run
    // The device uses WebGL 2 itself, no extension: enabling each one the
    // browser offers costs a round trip to its GPU side before the first frame.
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
      *error = "the browser cannot make a WebGL 2 context on the canvas";
      return nullptr;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
      emscripten_webgl_destroy_context(context);
      *error = "the WebGL 2 context cannot be made current";
      return nullptr;
    }
    WaitForGpuSide();
    return std::make_unique<WebGlSurface>(context);
  }
  int RefreshRateHz() override { return 0; }

 private:
  // The canvas's drawing buffer, which the page keeps at its CSS box in
  // device pixels.
  static void CanvasSize(int* width, int* height) {
    if (emscripten_get_canvas_element_size(kCanvas, width, height) != EMSCRIPTEN_RESULT_SUCCESS ||
        *width <= 0 || *height <= 0) {
      *width = kRecordedClientWidth;
      *height = kRecordedClientHeight;
    }
  }

  // The browser makes the context's GPU side after the canvas has it; the
  // device's first GL query would block the page until that is done. So the
  // program hands the time back to the browser (Asyncify) until a fence sent
  // after the context's creation has passed, up to a second.
  static void WaitForGpuSide() {
    const GLsync fence = GL_CALL(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    if (fence == nullptr) return;
    GL_CALL(glFlush());
    // A deadline, not a count of polls: a hidden tab runs timers late.
    const double deadline_ms = emscripten_get_now() + kGpuSideWaitMs;
    while (emscripten_get_now() < deadline_ms) {
      GLint status = GL_UNSIGNALED;
      GL_CALL(glGetSynciv(fence, GL_SYNC_STATUS, 1, nullptr, &status));
      if (status == GL_SIGNALED) break;
      emscripten_sleep(kGpuSidePollMs);
    }
    GL_CALL(glDeleteSync(fence));
  }

  static constexpr int kGpuSideWaitMs = 1000;
  static constexpr int kGpuSidePollMs = 2;

  // Every known key goes to the key state, releases whatever modifiers are
  // held; only the viewer's own keys are kept from the browser.
  static EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* event, void* self) {
    const int vk = VirtualKeyForDomCode(event->code);
    if (vk == 0) return EM_FALSE;
    static_cast<WebBackend*>(self)->keys_.push_back(
        {vk, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat != 0});
    const bool combination = event->ctrlKey || event->altKey || event->metaKey;
    return PageTakesKey(vk, combination) ? EM_TRUE : EM_FALSE;
  }
  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebBackend*>(self)->focus_lost_ = true;
    return EM_FALSE;
  }

  RecordedWindows windows_;
  HWND canvas_window_ = nullptr;
  std::vector<PendingKey> keys_;  // arrived since the last PumpEvents, or held back
  // frames_ended when each key last went down.
  std::array<long, 256> down_at_present_{};
  bool focus_lost_ = false;
  int reported_width_ = 0;  // the client size the viewer last heard of
  int reported_height_ = 0;
};

}  // namespace

std::unique_ptr<WindowBackend> StartWebBackend(const WindowParams&, std::string*) {
  return std::make_unique<WebBackend>();
}

}  // namespace pelto::platform

// Called by the page's on-screen controls: holds (down != 0) or lets go a
// steering key (a virtual-key code). Other codes are ignored.
extern "C" EMSCRIPTEN_KEEPALIVE void pelto_web_key(int virtual_key, int down) {
  using namespace pelto::platform;
  if (the_backend != nullptr && PageTakesKey(virtual_key, false)) {
    the_backend->OnControlKey(virtual_key, down != 0);
  }
}
