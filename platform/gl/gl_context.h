// The GL context a device draws with, shared by the device and the textures
// it created: a texture may outlive its device and still has to delete its
// GL objects on the right context.
#ifndef PELTO_PLATFORM_GL_GL_CONTEXT_H_
#define PELTO_PLATFORM_GL_GL_CONTEXT_H_

#include <memory>

#include "gl/gl_surface.h"
#include "gl/gl_state_cache.h"

namespace pelto::gl {

class GlContext {
 public:
  explicit GlContext(std::unique_ptr<platform::GlSurface> surface);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Makes the context current unless it already is (through this object).
  bool MakeCurrent();

  platform::GlSurface& surface() { return *surface_; }
  GlStateCache& cache() { return cache_; }

 private:
  std::unique_ptr<platform::GlSurface> surface_;
  GlStateCache cache_;
};

}  // namespace pelto::gl

#endif  // PELTO_PLATFORM_GL_GL_CONTEXT_H_
