// A GL 3.3 core context with no window, from EGL's surfaceless platform,
// made current on the calling thread.
#ifndef PELTO_BENCH_BASELINE_HEADLESS_GL_H_
#define PELTO_BENCH_BASELINE_HEADLESS_GL_H_

#include <EGL/egl.h>

#include <string>

namespace pelto::baseline {

class HeadlessGl {
 public:
  HeadlessGl() = default;
  ~HeadlessGl();
  HeadlessGl(const HeadlessGl&) = delete;
  HeadlessGl& operator=(const HeadlessGl&) = delete;

  // Returns false and sets *error when no such context can be had.
  bool Create(std::string* error);

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace pelto::baseline

#endif  // PELTO_BENCH_BASELINE_HEADLESS_GL_H_
