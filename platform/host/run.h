// The run the platform is part of, as the layers below the program see it.
// The program (main(), run/) makes one run object, installs it once
// before WinMain, and owns it; the Win32 and Direct3D 9 entry points, which
// take no parameters of ours, reach it here. It holds the settings, starts
// the window backend for the first window, chooses how each device
// presents, and observes every presented frame (counting, scripted keys,
// screenshots, stats, pacing, the end of the run).
#ifndef PELTO_PLATFORM_HOST_RUN_H_
#define PELTO_PLATFORM_HOST_RUN_H_

#include "host/frame_source.h"
#include "host/present_choice.h"
#include "settings/settings.h"

namespace pelto::platform {

class GlSurface;      // gl/gl_surface.h
class WindowBackend;  // win32/window_backend.h
struct WindowParams;  // win32/window_backend.h

class Run {
 public:
  // The settings in force, checked before the run was installed.
  virtual const Settings& settings() = 0;

  // Presents so far; frame k is drawn after k - 1 presents.
  virtual long presented_frames() const = 0;

  // The window backend, started for the first window (what it starts may
  // depend on that window); later calls return the same one. Null only
  // where the run has no window system. A backend that cannot run here
  // ends the process, said in one line.
  virtual WindowBackend* StartWindowBackend(const WindowParams& first_window) = 0;
  // The window backend if one has started, else null: for what the display
  // tells (its size), which needs no window of its own.
  virtual WindowBackend* started_window_backend() { return nullptr; }

  // How a device made on `surface` presents.
  virtual PresentOptions PresentOptionsFor(GlSurface& surface) = 0;

  // After each presented frame, with whether the window is minimised. Reads
  // the frame only when a screenshot needs it.
  virtual void FramePresented(FrameSource& frame, bool minimized) = 0;

  // Named moments of start-up for the detailed stats (PELTO_STATS=2), marked
  // by the device as it reaches them ("context", "shaders", ...).
  virtual void StartupPhase(const char* name) = 0;

 protected:
  ~Run() = default;
};

// Installs the process's run; once, before anything reaches it.
void InstallRun(Run& run);

// The installed run. Reaching it before one is installed is a fault of the
// program: said on stderr, and the process aborts.
Run& TheRun();

// TheRun().settings().
inline const Settings& CurrentSettings() { return TheRun().settings(); }

// TheRun().StartupPhase(name).
inline void MarkStartupPhase(const char* name) { TheRun().StartupPhase(name); }

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_HOST_RUN_H_
