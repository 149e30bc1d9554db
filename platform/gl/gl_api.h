// The OpenGL 3.3 core entry points (OpenGL ES 3.0 in the browser), and the one way the platform
// calls them: GL_CALL(glFoo(...)) counts the call (so a test can see how many calls a frame makes)
// and, with PELTO_GL_DEBUG=1 in the environment, checks glGetError after it and prints what failed.
// Without the switch the check costs one branch.
#ifndef PELTO_PLATFORM_GL_GL_API_H_
#define PELTO_PLATFORM_GL_GL_API_H_

#ifdef __EMSCRIPTEN__
// WebGL 2: OpenGL ES 3.0, with the few desktop calls the device makes
// mapped onto it (gl_es_compat.h).
#include <GLES3/gl3.h>

#include "gl/gl_es_compat.h"
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <cstdint>

namespace pelto::gl {

// GL calls made through GL_CALL on the calling thread since it started.
std::uint64_t CallCount();

// Whether PELTO_GL_DEBUG=1 asked for error checks (read once).
bool DebugChecksEnabled();

// Counts one call on construction; checks glGetError on destruction, that is
// at the end of the full expression that made the call. `call` is the call's
// text, or null where the build leaves it out.
class CallScope {
 public:
  CallScope(const char* call, const char* file, int line);
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  const char* call_;
  const char* file_;
  int line_;
};

}  // namespace pelto::gl

// The browser build leaves each call's text out of the download (a few KB
// of the page's weight): its error lines name the call's file and line.
#ifdef __EMSCRIPTEN__
#define PELTO_GL_CALL_TEXT(expr) nullptr
#else
#define PELTO_GL_CALL_TEXT(expr) #expr
#endif
#define GL_CALL(expr) (::pelto::gl::CallScope(PELTO_GL_CALL_TEXT(expr), __FILE__, __LINE__), (expr))

#endif  // PELTO_PLATFORM_GL_GL_API_H_
