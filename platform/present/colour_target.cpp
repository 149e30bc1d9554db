/*
 * Builds a renderbuffer-backed framebuffer in GL and tears it down again. Creation stores each GL
 * name in the target as it goes, so deletion can clean up after a failure as well as a success.
 * Framebuffer binds and clear state go through the shared state cache.
 */
#include "present/colour_target.h"

#include <cstdio>

namespace pelto::present {

bool MakeColourTarget(gl::GlStateCache& cache, GLenum format, GLsizei width, GLsizei height,
                      GLuint depth_buffer, bool depth_has_stencil, ColourTarget* target,
                      std::string* why) {
  GL_CALL(glGenRenderbuffers(1, &target->colour));
  GL_CALL(glBindRenderbuffer(GL_RENDERBUFFER, target->colour));
  GL_CALL(glRenderbufferStorage(GL_RENDERBUFFER, format, width, height));
  GL_CALL(glGenFramebuffers(1, &target->framebuffer));
  cache.BindDrawFramebuffer(target->framebuffer);
  GL_CALL(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                    target->colour));
  if (depth_buffer != 0) {
    const GLenum attachment = depth_has_stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    GL_CALL(
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depth_buffer));
  }
  const GLenum status = GL_CALL(glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    char text[96];
    std::snprintf(text, sizeof text, "the GL driver cannot make a %dx%d back buffer (0x%04x)",
                  width, height, status);
    *why = text;
    return false;
  }
  // Direct3D leaves a new back buffer undefined; black is what users expect.
  cache.SetColorMask(0xF);
  // Scissor and colour mask both limit glClear, so the mask opens all four channels and the
  // scissor covers the full image; leftovers from earlier drawing would leave parts uncleared.
  cache.SetScissor({0, 0, width, height});
  cache.SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
  GL_CALL(glClear(GL_COLOR_BUFFER_BIT));
  return true;
}

void DeleteColourTarget(gl::GlStateCache& cache, ColourTarget* target) {
  if (target->framebuffer != 0) {
    // GL itself falls back to framebuffer 0 when a bound one is deleted; binding 0 through the
    // cache first keeps its record in step.
    cache.BindDrawFramebuffer(0);
    cache.BindReadFramebuffer(0);
    GL_CALL(glDeleteFramebuffers(1, &target->framebuffer));
  }
  if (target->colour != 0) GL_CALL(glDeleteRenderbuffers(1, &target->colour));
  *target = ColourTarget{};
}

}  // namespace pelto::present
