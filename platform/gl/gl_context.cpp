#include "gl/gl_context.h"

namespace pelto::gl {
namespace {

// The context made current last through a GlContext on this thread.
thread_local GlContext* t_current = nullptr;

}  // namespace

GlContext::GlContext(std::unique_ptr<platform::GlSurface> surface) : surface_(std::move(surface)) {}

GlContext::~GlContext() {
  if (t_current == this) t_current = nullptr;
}

bool GlContext::MakeCurrent() {
  if (t_current == this) return true;
  if (!surface_->MakeCurrent()) return false;
  t_current = this;
  return true;
}

}  // namespace pelto::gl
