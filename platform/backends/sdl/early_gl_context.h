// The GL context for a window whose frames are copied in does not need the
// window: it is made on a thread of its own while the window is set up,
// which takes much of the driver's start-up (tens of milliseconds with a
// software rasterizer) off the way to the first frame.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_EARLY_GL_CONTEXT_H_
#define PELTO_PLATFORM_BACKENDS_SDL_EARLY_GL_CONTEXT_H_

#include <memory>
#include <string>
#include <thread>

#include "gl/gl_surface.h"

namespace pelto::platform {

class EarlyGlContext {
 public:
  EarlyGlContext() = default;
  ~EarlyGlContext();  // waits for the thread; an untaken context goes with it
  EarlyGlContext(const EarlyGlContext&) = delete;
  EarlyGlContext& operator=(const EarlyGlContext&) = delete;

  // Starts making the context; once only.
  void Start();

  // The context (current nowhere), or null with *error; once only.
  std::unique_ptr<GlSurface> Take(std::string* error);

 private:
  void Join();

  bool started_ = false;
  std::thread thread_;
  std::unique_ptr<GlSurface> context_;
  std::string error_;
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_SDL_EARLY_GL_CONTEXT_H_
