#include "gl/gl_api.h"

#include <cstdio>

#include "host/run.h"

namespace pelto::gl {
namespace {

// Per thread: the device draws on one, and a window's frame reader makes its
// own few calls on another.
thread_local std::uint64_t g_calls = 0;

}  // namespace

std::uint64_t CallCount() { return g_calls; }

bool DebugChecksEnabled() {
  static const bool enabled = platform::CurrentSettings().gl_debug;
  return enabled;
}

CallScope::CallScope(const char* call, const char* file, int line)
    : call_(call), file_(file), line_(line) {
  ++g_calls;
}

CallScope::~CallScope() {
  if (!DebugChecksEnabled()) return;
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    if (call_ != nullptr) {
      std::fprintf(stderr, "pelto: GL error 0x%04x after %s (%s:%d)\n", error, call_, file_, line_);
    } else {
      std::fprintf(stderr, "pelto: GL error 0x%04x after the GL call at %s:%d\n", error, file_,
                   line_);
    }
  }
}

}  // namespace pelto::gl
