/*
 * Brings up EGL step by step, from display to current context, with no window or surface. Create
 * stops at the first step that fails, and display_ and context_ then tell the destructor how much
 * there is to undo. Drawing needs a framebuffer object, since the context has no default
 * framebuffer.
 */
#include "bench/baseline/headless_gl.h"

#include <EGL/eglext.h>

namespace pelto::baseline {

HeadlessGl::~HeadlessGl() {
  if (display_ == EGL_NO_DISPLAY) return;
  // A context that is still current is only marked for destruction, so it is released first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

bool HeadlessGl::Create(std::string* error) {
  display_ = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display_ == EGL_NO_DISPLAY) {
    *error = "EGL has no surfaceless platform display";
    return false;
  }
  if (!eglInitialize(display_, nullptr, nullptr)) {
    // Makes the destructor skip its cleanup for a display that was never initialized.
    display_ = EGL_NO_DISPLAY;
    *error = "eglInitialize failed";
    return false;
  }
  // eglCreateContext uses the API bound on this thread, which is OpenGL ES until this call changes
  // it.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = "EGL cannot bind the OpenGL API";
    return false;
  }
  // The default surface type asks for windows, which a surfaceless display
  // has none of; its configs offer pbuffers.
  const EGLint config_attribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                   EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // The call can succeed with no matching config, so the count is tested too.
  if (!eglChooseConfig(display_, config_attribs, &config, 1, &configs) || configs < 1) {
    *error = "EGL has no OpenGL config";
    return false;
  }
  const EGLint context_attribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                    3,
                                    EGL_CONTEXT_MINOR_VERSION,
                                    3,
                                    EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                    EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, context_attribs);
  if (context_ == EGL_NO_CONTEXT) {
    *error = "EGL cannot create a GL 3.3 core context";
    return false;
  }
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    *error = "EGL cannot make a context current without a surface";
    return false;
  }
  return true;
}

}  // namespace pelto::baseline
