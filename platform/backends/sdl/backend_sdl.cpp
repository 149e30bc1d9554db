// The SDL window backend: real windows on the desktop through SDL2, with an
// OpenGL 3.3 core context each.
//
// Supported: windows of the asked outer size and position where the window
// manager reports its frame (otherwise the asked size becomes the client
// area, as with no window manager at all); showing, hiding, minimising; key
// presses and releases as WM_KEYDOWN/WM_KEYUP for the keys of the scancode
// table; the close box as WM_CLOSE; resizes and moves as WM_SIZE/WM_MOVE.
// Not supported: mouse input, character messages, painting messages.
//
// Keys are seen only while one of our windows has the keyboard focus (the
// display server sends key events to the focused client only); on Windows
// the asynchronous key state would see them whatever window had the focus.
//
// On X11, a window that another client destroys (xdotool windowclose) is
// gone as if the user had closed it: the window gets WM_CLOSE, and the
// errors SDL's requests on it still cause are dropped.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <map>

#include "backends/sdl/backend_sdl.h"
#include "backends/sdl/early_gl_context.h"
#include "backends/sdl/paced_driver_threads.h"
#include "backends/sdl/sdl_api.h"
#include "backends/sdl/sdl_display_drivers.h"
#include "backends/sdl/sdl_keymap.h"
#include "backends/sdl/software_gl.h"
#include "backends/sdl/window_icon.h"
#include "backends/sdl/x11_errors.h"
#include "backends/sdl/x11_window_image.h"
#include "backends/sdl/x11_window_manager.h"
#include "gl/gl_api.h"
#include "host/run.h"

namespace pelto::platform {
namespace {

// A native window, shared by the backend and the GL surface made for it: a
// window destroyed with DestroyWindow is hidden at once, but its SDL window
// lives on until the device has released its context.
struct SdlWindow {
  explicit SdlWindow(SDL_Window* w) : window(w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (Sdl().SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
      x_display = info.info.x11.display;
      x_window = info.info.x11.window;
      // Where the window grows, X shows its parent there until the next
      // frame comes (under openbox, the frame's white); with a background it
      // paints the window black instead (pixel 0 in every TrueColor visual).
      XSetWindowBackground(x_display, x_window, 0);
    }
  }
  // A window another client destroyed is left to SDL: destroying it hides it
  // first, and SDL may then wait for an unmap the server never sends for a
  // window that no longer exists. It stays in SDL's list until the process
  // ends (there is no SDL_Quit).
  ~SdlWindow() {
    images.reset();
    if (!gone) Sdl().SDL_DestroyWindow(window);
  }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  SDL_Window* window;
  Display* x_display = nullptr;  // on X11 only
  Window x_window = 0;
  // Where the frames go when they are copied in (the window has no GL
  // drawable then); null when they are swapped.
  std::unique_ptr<x11::WindowImageSink> images;
  bool gone = false;          // destroyed by another client
  bool close_posted = false;  // and WM_CLOSE sent for it
};

// Why a window's GL context cannot be had, with where the driver comes from.
std::string NoGlContext(const std::string& what) {
  return "cannot create an OpenGL 3.3 core context for the window (" + what +
         "); the OpenGL driver may be missing: Debian's libgl1-mesa-dri and libegl-mesa0 provide "
         "it";
}

int DisplayRefresh(SDL_Window* window) {
  const int display = window != nullptr ? Sdl().SDL_GetWindowDisplayIndex(window) : 0;
  SDL_DisplayMode mode{};
  if (Sdl().SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

class SdlGlSurface final : public GlSurface {
 public:
  SdlGlSurface(std::shared_ptr<SdlWindow> window, SDL_GLContext context)
      : window_(std::move(window)), context_(context) {}
  ~SdlGlSurface() override { Sdl().SDL_GL_DeleteContext(context_); }
  SdlGlSurface(const SdlGlSurface&) = delete;
  SdlGlSurface& operator=(const SdlGlSurface&) = delete;

  bool MakeCurrent() override { return Sdl().SDL_GL_MakeCurrent(window_->window, context_) == 0; }
  bool IsHeadless() const override { return false; }
  void GetDrawableSize(int* width, int* height) const override {
    Sdl().SDL_GL_GetDrawableSize(window_->window, width, height);  // pixels, re-read every time
  }
  void Swap() override {
    if (!window_->gone) Sdl().SDL_GL_SwapWindow(window_->window);
  }
  bool SetSwapInterval(bool vsync) override {
    if (!MakeCurrent()) return false;
    const bool accepted = Sdl().SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
    if (!vsync || !accepted) return false;
    // Mesa's software rasterizers accept an interval and swap at once (there
    // is no scan-out to wait for under Xvfb or Xvnc); every other driver
    // that accepts one waits for the display's refresh in the swap.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return !IsSoftwareRenderer(renderer);
  }
  int RefreshRateHz() const override { return DisplayRefresh(window_->window); }

 private:
  std::shared_ptr<SdlWindow> window_;
  SDL_GLContext context_;
};

// A window whose frames are copied in: the device draws with a context that
// has no drawable, and reads each frame into the window's images.
class SdlPixelSurface final : public GlSurface, public PixelSink {
 public:
  SdlPixelSurface(std::shared_ptr<SdlWindow> window, std::unique_ptr<GlSurface> context)
      : window_(std::move(window)), context_(std::move(context)) {}

  bool MakeCurrent() override { return context_->MakeCurrent(); }
  bool IsHeadless() const override { return false; }
  void GetDrawableSize(int* width, int* height) const override {
    Sdl().SDL_GetWindowSize(window_->window, width, height);
  }
  void Swap() override {}
  // An image is shown when it arrives: nothing waits for a refresh, so the
  // run paces.
  bool SetSwapInterval(bool /*vsync*/) override { return false; }
  int RefreshRateHz() const override { return DisplayRefresh(window_->window); }
  std::unique_ptr<GlSurface> CreateSharedContext(std::string* error) override {
    return context_->CreateSharedContext(error);
  }

  bool BeginFrame(int width, int height, Frame* frame) override {
    return window_->images->BeginFrame(width, height, frame);
  }
  void EndFrame(const Frame& frame) override {
    if (!window_->gone) window_->images->EndFrame(frame);
  }

 private:
  std::shared_ptr<SdlWindow> window_;
  std::unique_ptr<GlSurface> context_;
};

// Whether X windows get their frames copied in rather than swapped: asked
// for, or chosen where GL runs in software. Other displays always swap.
bool CopyFramesToXWindows() {
  switch (CurrentSettings().window_present) {
    case WindowPresent::kCopy:
      return true;
    case WindowPresent::kSwap:
      return false;
    case WindowPresent::kAuto:
      return OnlySoftwareGl();
  }
  return false;
}

class SdlBackend final : public WindowBackend {
 public:
  SdlBackend(bool copy_frames, std::unique_ptr<EarlyGlContext> early_context)
      : copy_frames_(copy_frames), early_context_(std::move(early_context)) {}

  // No SDL_Quit at exit: the process's end closes the display connection,
  // and unloading SDL's libraries then would only make their allocations
  // untraceable to leak checkers.

  bool OpenWindow(HWND hwnd, const WindowParams& params, std::string* error) override {
    if (OpenWindowOrFail(hwnd, params, error)) return true;
    // The context made for it would go unused while the program goes on.
    early_context_.reset();
    return false;
  }

  void FinishBackgroundWork() override { early_context_.reset(); }

  void CloseWindow(HWND hwnd) override {
    const auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    if (!it->second.window->gone) Sdl().SDL_HideWindow(it->second.window->window);
    windows_.erase(it);
  }

  void SetVisible(HWND hwnd, bool visible) override {
    Entry* entry = Find(hwnd);
    // A window another client destroyed is left alone: SDL asks the server
    // whether it is mapped, reads the answer even when the request failed,
    // and may then wait for an unmap that never comes.
    if (entry == nullptr || entry->window->gone) return;
    if (!visible) {
      Sdl().SDL_HideWindow(entry->window->window);
      return;
    }
    Sdl().SDL_ShowWindow(entry->window->window);
    if (!entry->frame_fitted) {
      entry->frame_fitted = true;
      FitOuterSize(*entry);
    }
  }

  void Minimize(HWND hwnd) override {
    if (Entry* entry = Find(hwnd)) Sdl().SDL_MinimizeWindow(entry->window->window);
  }

  void GetClientSize(HWND hwnd, int* width, int* height) override {
    *width = 0;
    *height = 0;
    if (Entry* entry = Find(hwnd)) Sdl().SDL_GetWindowSize(entry->window->window, width, height);
  }

  void GetWindowRect(HWND hwnd, RECT* rect) override {
    *rect = RECT{};
    Entry* entry = Find(hwnd);
    if (entry == nullptr) return;
    SDL_Window* window = entry->window->window;
    int x = 0, y = 0, width = 0, height = 0;
    Sdl().SDL_GetWindowPosition(window, &x, &y);
    Sdl().SDL_GetWindowSize(window, &width, &height);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (Sdl().SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
      top = left = bottom = right = 0;
    }
    *rect = RECT{x - left, y - top, x + width + right, y + height + bottom};
  }

  void PumpEvents(BackendEvents& events) override {
    SDL_Event event;
    while (Sdl().SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (const int vk = VirtualKeyForScancode(event.key.keysym.scancode)) {
            events.OnKey(ForId(event.key.windowID), vk, event.type == SDL_KEYDOWN,
                         event.key.repeat != 0);
          }
          break;
        case SDL_WINDOWEVENT:
          OnWindowEvent(event.window, events);
          break;
        case SDL_QUIT:  // the session asks every window to close
          for (const auto& [hwnd, entry] : windows_) events.OnCloseRequest(hwnd);
          break;
        case SDL_SYSWMEVENT:
          if (event.syswm.msg->subsystem == SDL_SYSWM_X11 &&
              event.syswm.msg->msg.x11.event.type == DestroyNotify) {
            OnDestroyed(event.syswm.msg->msg.x11.event.xdestroywindow.window);
          }
          break;
        default:
          break;
      }
    }
    // Errors about a window mean it may be gone; a round trip tells.
    for (auto& [hwnd, entry] : windows_) {
      SdlWindow& w = *entry.window;
      if (w.x_display == nullptr || w.gone) continue;
      w.gone = x11::CheckWindowErrors(w.x_display, w.x_window) == x11::WindowCheck::kGone;
    }
    // As when the user closes it: the window procedure decides (the viewer
    // ends the run), and nothing is drawn to the window any more.
    for (auto& [hwnd, entry] : windows_) {
      SdlWindow& w = *entry.window;
      if (w.gone && !w.close_posted) {
        w.close_posted = true;
        events.OnCloseRequest(hwnd);
      }
    }
  }

  void WaitForEvents(int timeout_ms) override { Sdl().SDL_WaitEventTimeout(nullptr, timeout_ms); }

  std::unique_ptr<GlSurface> CreateGlSurface(HWND hwnd, std::string* error) override {
    Entry* entry = Find(hwnd);
    if (entry == nullptr) {
      *error = "no such window";
      return nullptr;
    }
    SdlWindow& native = *entry->window;
    if (native.images != nullptr) {
      int width = 0, height = 0;
      Sdl().SDL_GetWindowSize(native.window, &width, &height);
      std::unique_ptr<GlSurface> context =
          early_context_ != nullptr
              ? early_context_->Take(error)
              : CreateSurfacelessGlSurface(width > 0 ? width : 1, height > 0 ? height : 1, error);
      early_context_.reset();
      if (context == nullptr) return nullptr;
      return std::make_unique<SdlPixelSurface>(entry->window, std::move(context));
    }
    // SDL reads the window's attributes while it makes the context without
    // checking that it still exists, and another client may destroy it at
    // any time: the server serves only us until the context is made.
    if (native.x_display != nullptr) {
      XGrabServer(native.x_display);
      if (!native.gone && !x11::WindowExists(native.x_display, native.x_window)) {
        native.gone = true;
        x11::WindowLost();
      }
    }
    x11::ErrorCollector x_errors;
    SDL_GLContext context = native.gone ? nullptr : Sdl().SDL_GL_CreateContext(native.window);
    if (native.x_display != nullptr) {
      x_errors.Sync(native.x_display);
      XUngrabServer(native.x_display);
      XFlush(native.x_display);
    }
    if (native.gone) {
      // Destroyed before its context was made: the context is made for a
      // hidden stand-in of the same size and draws to nothing, as for any
      // window that is gone; the window's WM_CLOSE follows with the next
      // events.
      return CreateStandInSurface(native, error);
    }
    if (context == nullptr || x_errors.HasError()) {
      *error = NoGlContext(x_errors.HasError() ? x_errors.FirstError() : Sdl().SDL_GetError());
      if (context != nullptr) Sdl().SDL_GL_DeleteContext(context);
      return nullptr;
    }
    return std::make_unique<SdlGlSurface>(entry->window, context);
  }

  static std::unique_ptr<GlSurface> CreateStandInSurface(const SdlWindow& gone,
                                                         std::string* error) {
    int width = 0, height = 0;
    Sdl().SDL_GetWindowSize(gone.window, &width, &height);
    SDL_Window* window =
        Sdl().SDL_CreateWindow("", 0, 0, width > 0 ? width : 1, height > 0 ? height : 1,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
      *error =
          std::string("the window was destroyed, and no stand-in opens: ") + Sdl().SDL_GetError();
      return nullptr;
    }
    auto stand_in = std::make_shared<SdlWindow>(window);
    SDL_GLContext context = Sdl().SDL_GL_CreateContext(window);
    if (context == nullptr) {
      *error = NoGlContext(Sdl().SDL_GetError());
      return nullptr;
    }
    return std::make_unique<SdlGlSurface>(std::move(stand_in), context);
  }

  int RefreshRateHz() override {
    return DisplayRefresh(windows_.empty() ? nullptr : windows_.begin()->second.window->window);
  }
  bool DisplaySize(int* width, int* height) override {
    SDL_Window* window = windows_.empty() ? nullptr : windows_.begin()->second.window->window;
    const int display = window != nullptr ? Sdl().SDL_GetWindowDisplayIndex(window) : 0;
    SDL_DisplayMode mode{};
    if (Sdl().SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return false;
    *width = mode.w;
    *height = mode.h;
    return mode.w > 0 && mode.h > 0;
  }

 private:
  // OpenWindow's work: where frames are to be copied in and the window
  // cannot take them, it swaps instead, unless copying was asked for.
  bool OpenWindowOrFail(HWND hwnd, const WindowParams& params, std::string* error) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!copy_frames_) flags |= SDL_WINDOW_OPENGL;
    if (params.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (!OpenNativeWindow(hwnd, params, flags, error)) return false;
    SdlWindow& native = *windows_[hwnd].window;
    if (!copy_frames_) return true;
    std::string why;
    native.images = x11::WindowImageSink::Create(native.x_display, native.x_window, &why);
    if (native.images != nullptr) return true;
    windows_.erase(hwnd);
    if (CurrentSettings().window_present == WindowPresent::kCopy) {
      *error = "PELTO_WINDOW_PRESENT=copy cannot show frames in it: " + why;
      return false;
    }
    // Chosen, not asked for: every window swaps from now on.
    copy_frames_ = false;
    early_context_.reset();
    return OpenNativeWindow(hwnd, params, flags | SDL_WINDOW_OPENGL, error);
  }

  // A hidden SDL window for `hwnd`, recorded in windows_.
  bool OpenNativeWindow(HWND hwnd, const WindowParams& params, Uint32 flags, std::string* error) {
    x11::ErrorCollector x_errors;
    SDL_Window* window = Sdl().SDL_CreateWindow(params.title.c_str(), params.x, params.y,
                                                params.width > 0 ? params.width : 1,
                                                params.height > 0 ? params.height : 1, flags);
    if (window == nullptr) {
      *error = x_errors.HasError() ? x_errors.FirstError() : Sdl().SDL_GetError();
      return false;
    }
    SetWindowIcon(window);
    auto native = std::make_shared<SdlWindow>(window);
    if (native->x_display != nullptr) {
      x11::WatchWindow(native->x_window);
      x_errors.Sync(native->x_display);
    }
    if (x_errors.HasError()) {
      *error = NoGlContext(x_errors.FirstError());
      return false;
    }
    windows_[hwnd] = Entry{std::move(native), params, false};
    return true;
  }
  struct Entry {
    std::shared_ptr<SdlWindow> window;
    WindowParams params;
    bool frame_fitted;
  };

  void OnDestroyed(Window x_window) {
    for (auto& [hwnd, entry] : windows_) {
      if (entry.window->x_window == x_window) {
        entry.window->gone = true;
        x11::WindowLost();
      }
    }
  }

  Entry* Find(HWND hwnd) {
    const auto it = windows_.find(hwnd);
    return it != windows_.end() ? &it->second : nullptr;
  }

  HWND ForId(Uint32 id) const {
    for (const auto& [hwnd, entry] : windows_) {
      if (Sdl().SDL_GetWindowID(entry.window->window) == id) return hwnd;
    }
    return nullptr;
  }

  // CreateWindowExA's size is the outer size; SDL's is the client area. Once
  // the window is on screen the window manager's frame is known, and the
  // client area shrinks by it, keeping the frame's corner at the asked place.
  // This happens inside ShowWindow, so that a device created next takes
  // the client area the frame leaves.
  static void FitOuterSize(const Entry& entry) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!WaitForFrame(*entry.window, &top, &left, &bottom, &right)) return;
    const int width = entry.params.width - left - right;
    const int height = entry.params.height - top - bottom;
    if (width <= 0 || height <= 0) return;
    Sdl().SDL_SetWindowSize(entry.window->window, width, height);
    Sdl().SDL_SetWindowPosition(entry.window->window, entry.params.x + left, entry.params.y + top);
  }

  // The frame's size, once the window manager has put it around the window
  // and said so (_NET_FRAME_EXTENTS, which SDL reads as its events arrive).
  // False at once where there is no window manager, and after a second
  // where it puts no frame.
  static bool WaitForFrame(const SdlWindow& w, int* top, int* left, int* bottom, int* right) {
    if (w.x_display == nullptr || !x11::WindowManagerRuns(w.x_display)) return false;
    const Uint64 give_up = Sdl().SDL_GetTicks64() + 1000;
    do {
      Sdl().SDL_PumpEvents();  // the events stay queued for PumpEvents
      if (Sdl().SDL_GetWindowBordersSize(w.window, top, left, bottom, right) == 0 &&
          (*top != 0 || *left != 0 || *bottom != 0 || *right != 0)) {
        return true;
      }
      Sdl().SDL_Delay(5);
    } while (Sdl().SDL_GetTicks64() < give_up && !w.gone);
    return false;
  }

  void OnWindowEvent(const SDL_WindowEvent& event, BackendEvents& events) {
    const HWND hwnd = ForId(event.windowID);
    if (hwnd == nullptr) return;
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        events.OnCloseRequest(hwnd);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        events.OnResized(hwnd, event.data1, event.data2, false);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        events.OnResized(hwnd, 0, 0, true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED: {
        int width = 0;
        int height = 0;
        GetClientSize(hwnd, &width, &height);
        events.OnResized(hwnd, width, height, false);
        break;
      }
      case SDL_WINDOWEVENT_MOVED:
        events.OnMoved(hwnd, event.data1, event.data2);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        events.OnFocusLost(hwnd);
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        events.OnExposed(hwnd);
        break;
      default:
        break;
    }
  }

  std::map<HWND, Entry> windows_;
  bool copy_frames_;
  std::unique_ptr<EarlyGlContext> early_context_;  // for the first window, when frames are copied
};

}  // namespace

std::unique_ptr<WindowBackend> StartSdlBackend(const WindowParams& first_window,
                                               std::string* error) {
  // The GL driver reads its thread count when it loads, which the early
  // context below or SDL may start doing.
  LimitDriverThreadsForPacedWindow(first_window.width, first_window.height);
  // Asked once: finding out may open the GPU's render nodes.
  const bool copy_to_x_windows = CopyFramesToXWindows();
  if (LoadSdlApi(error) == nullptr) {
    *error = "cannot open a window for PELTO_VIDEO=window: " + *error;
    return nullptr;
  }
  // SIGINT and SIGTERM belong to the run, which ends the loop with WM_QUIT.
  Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Sdl().SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Closing the last window is WM_CLOSE like any other, not a quit event.
  Sdl().SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!StartSdlDisplayDriver(error)) return nullptr;
  const bool x11 = Sdl().SDL_strcmp(Sdl().SDL_GetCurrentVideoDriver(), "x11") == 0;
  if (x11) {
    x11::InstallErrorHandler();
    Sdl().SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // for DestroyNotify
  }
  Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  Sdl().SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The device draws into a framebuffer object of its own; the window's
  // drawable only receives the finished frame.
  Sdl().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // Where frames will be copied into X windows, the GL context is made on a
  // thread while SDL opens the window. Only now: SDL's start may fork (D-Bus
  // looks for a session bus by starting dbus-launch), and a child forked
  // while another thread holds a lock that the child then needs hangs, with
  // SDL waiting for it.
  const bool copy_frames = x11 && copy_to_x_windows;
  std::unique_ptr<EarlyGlContext> early_context;
  if (copy_frames) {
    early_context = std::make_unique<EarlyGlContext>();
    early_context->Start();
  }
  return std::make_unique<SdlBackend>(copy_frames, std::move(early_context));
}

}  // namespace pelto::platform
