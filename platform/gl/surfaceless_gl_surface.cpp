// A GL 3.3 core context with no window: EGL on the surfaceless platform
// (Mesa's, so no display server is needed), or the default display when that
// platform is missing. Frames stay in the device's framebuffer; Swap does
// nothing and there is no display refresh to sync to.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gl/gl_surface.h"

namespace pelto::platform {
namespace {

// EGL's name for an error code, as its headers spell it.
std::string EglErrorName(EGLint code) {
  switch (code) {
    case EGL_SUCCESS:
      return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED:
      return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS:
      return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC:
      return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE:
      return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG:
      return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
      return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE:
      return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY:
      return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
      return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP:
      return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW:
      return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER:
      return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE:
      return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST:
      return "EGL_CONTEXT_LOST";
    default:
      break;
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%04x", static_cast<unsigned>(code));
  return std::string("EGL error ") + hex;
}

std::string EglError(const char* what) {
  return std::string(what) + " failed (" + EglErrorName(eglGetError()) + ")";
}

// Where the driver comes from, for failures that mean it is not there.
constexpr const char* kDriverHint =
    "; the EGL/OpenGL driver may be missing: Debian's libegl-mesa0 and libgl1-mesa-dri provide it";

bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

EGLDisplay OpenDisplay() {
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(client, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  }
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  return EGL_NO_DISPLAY;
}

EGLContext CreateCoreContext(EGLDisplay display, EGLConfig config, EGLContext share) {
  const EGLint context_attribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                    3,
                                    EGL_CONTEXT_MINOR_VERSION,
                                    3,
                                    EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                    EGL_NONE};
  return eglCreateContext(display, config, share, context_attribs);
}

class SurfacelessGlSurface final : public GlSurface {
 public:
  SurfacelessGlSurface(EGLDisplay display, EGLConfig config, EGLContext context, int width,
                       int height)
      : display_(display), config_(config), context_(context), width_(width), height_(height) {}
  ~SurfacelessGlSurface() override {
    if (eglGetCurrentContext() == context_) {
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    // The display stays initialised: EGL shares it with any other context.
    eglDestroyContext(display_, context_);
  }
  SurfacelessGlSurface(const SurfacelessGlSurface&) = delete;
  SurfacelessGlSurface& operator=(const SurfacelessGlSurface&) = delete;

  bool MakeCurrent() override {
    // The API is chosen per thread; a thread that made no context yet has
    // OpenGL ES chosen, whose current context this is not.
    if (eglQueryAPI() != EGL_OPENGL_API && !eglBindAPI(EGL_OPENGL_API)) return false;
    if (eglGetCurrentContext() == context_) return true;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
  }
  bool IsHeadless() const override { return true; }
  void GetDrawableSize(int* width, int* height) const override {
    *width = width_;
    *height = height_;
  }
  void Swap() override {}
  // Nothing is shown, so nothing waits for a refresh: the run paces.
  bool SetSwapInterval(bool /*vsync*/) override { return false; }
  int RefreshRateHz() const override { return 0; }

  std::unique_ptr<GlSurface> CreateSharedContext(std::string* error) override {
    if (!eglBindAPI(EGL_OPENGL_API)) {
      *error = EglError("selecting desktop OpenGL (eglBindAPI)");
      return nullptr;
    }
    EGLContext shared = CreateCoreContext(display_, config_, context_);
    if (shared == EGL_NO_CONTEXT) {
      *error = EglError("creating a shared OpenGL 3.3 core context");
      return nullptr;
    }
    return std::make_unique<SurfacelessGlSurface>(display_, config_, shared, width_, height_);
  }

 private:
  EGLDisplay display_;
  EGLConfig config_;
  EGLContext context_;
  int width_;
  int height_;
};

}  // namespace

std::unique_ptr<GlSurface> CreateSurfacelessGlSurface(int width, int height, std::string* error,
                                                      bool make_current) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (width <= 0 || height <= 0) {
    *error = "a GL surface needs a positive size";
    return nullptr;
  }
  EGLDisplay display = OpenDisplay();
  if (display == EGL_NO_DISPLAY) {
    *error = EglError("opening an EGL display (surfaceless or default)") + kDriverHint;
    return nullptr;
  }
  if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    *error = "the EGL driver cannot make a context current without a surface";
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = EglError("selecting desktop OpenGL (eglBindAPI)");
    return nullptr;
  }
  const EGLint config_attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0,
                                   EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, config_attribs, &config, 1, &count) || count < 1) {
    *error = std::string("no EGL configuration renders desktop OpenGL") + kDriverHint;
    return nullptr;
  }
  EGLContext context = CreateCoreContext(display, config, EGL_NO_CONTEXT);
  if (context == EGL_NO_CONTEXT) {
    *error = EglError("creating an OpenGL 3.3 core context");
    return nullptr;
  }
  if (make_current && !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    *error = EglError("making the OpenGL context current");
    eglDestroyContext(display, context);
    return nullptr;
  }
  return std::make_unique<SurfacelessGlSurface>(display, config, context, width, height);
}

}  // namespace pelto::platform
