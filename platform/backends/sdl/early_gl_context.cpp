#include "backends/sdl/early_gl_context.h"

namespace pelto::platform {

EarlyGlContext::~EarlyGlContext() { Join(); }

void EarlyGlContext::Start() {
  if (started_) return;
  started_ = true;
  thread_ = std::thread([this] {
    // Its size is never read: a window's surface reports the window's.
    context_ = CreateSurfacelessGlSurface(1, 1, &error_, /*make_current=*/false);
  });
}

void EarlyGlContext::Join() {
  if (thread_.joinable()) thread_.join();
}

std::unique_ptr<GlSurface> EarlyGlContext::Take(std::string* error) {
  Join();
  if (context_ == nullptr) *error = error_.empty() ? "the GL context was taken already" : error_;
  return std::move(context_);
}

}  // namespace pelto::platform
