#include "gl/gl_state_cache.h"

namespace pelto::gl {
namespace {

void Toggle(GLenum cap, bool on) {
  if (on) {
    GL_CALL(glEnable(cap));
  } else {
    GL_CALL(glDisable(cap));
  }
}

}  // namespace

void GlStateCache::SetBlend(const BlendState& blend) {
  if (!blend_enabled_ || *blend_enabled_ != blend.enabled) {
    Toggle(GL_BLEND, blend.enabled);
    blend_enabled_ = blend.enabled;
  }
  if (!blend.enabled) return;
  const std::array<GLenum, 4> funcs{blend.src_rgb, blend.dst_rgb, blend.src_alpha, blend.dst_alpha};
  if (!blend_funcs_ || *blend_funcs_ != funcs) {
    GL_CALL(glBlendFuncSeparate(funcs[0], funcs[1], funcs[2], funcs[3]));
    blend_funcs_ = funcs;
  }
  const std::array<GLenum, 2> ops{blend.op_rgb, blend.op_alpha};
  if (!blend_ops_ || *blend_ops_ != ops) {
    GL_CALL(glBlendEquationSeparate(ops[0], ops[1]));
    blend_ops_ = ops;
  }
  if (!blend_constant_ || *blend_constant_ != blend.constant) {
    GL_CALL(
        glBlendColor(blend.constant[0], blend.constant[1], blend.constant[2], blend.constant[3]));
    blend_constant_ = blend.constant;
  }
}

void GlStateCache::SetDepth(const DepthState& depth) {
  if (!depth_test_ || *depth_test_ != depth.test) {
    Toggle(GL_DEPTH_TEST, depth.test);
    depth_test_ = depth.test;
  }
  SetDepthWrite(depth.write);
  if (!depth_func_ || *depth_func_ != depth.func) {
    GL_CALL(glDepthFunc(depth.func));
    depth_func_ = depth.func;
  }
}

void GlStateCache::SetDepthWrite(bool write) {
  if (depth_write_ && *depth_write_ == write) return;
  GL_CALL(glDepthMask(write ? GL_TRUE : GL_FALSE));
  depth_write_ = write;
}

void GlStateCache::SetStencil(const StencilState& stencil) {
  if (!stencil_test_ || *stencil_test_ != stencil.test) {
    Toggle(GL_STENCIL_TEST, stencil.test);
    stencil_test_ = stencil.test;
  }
  if (!stencil.test) return;
  const std::array<GLuint, 2> ref_mask{static_cast<GLuint>(stencil.ref), stencil.mask};
  const std::array<StencilFace, 2> faces{stencil.front, stencil.back};
  const bool funcs_changed = !stencil_faces_ || (*stencil_faces_)[0].func != faces[0].func ||
                             (*stencil_faces_)[1].func != faces[1].func;
  if (funcs_changed || !stencil_ref_mask_ || *stencil_ref_mask_ != ref_mask) {
    GL_CALL(glStencilFuncSeparate(GL_FRONT, faces[0].func, stencil.ref, stencil.mask));
    GL_CALL(glStencilFuncSeparate(GL_BACK, faces[1].func, stencil.ref, stencil.mask));
    stencil_ref_mask_ = ref_mask;
  }
  if (!stencil_faces_ || *stencil_faces_ != faces) {
    for (int i = 0; i < 2; ++i) {
      if (stencil_faces_ && (*stencil_faces_)[i] == faces[i]) continue;
      GL_CALL(glStencilOpSeparate(i == 0 ? GL_FRONT : GL_BACK, faces[i].fail, faces[i].depth_fail,
                                  faces[i].pass));
    }
    stencil_faces_ = faces;
  }
  SetStencilWriteMask(stencil.write_mask);
}

void GlStateCache::SetStencilWriteMask(GLuint mask) {
  if (stencil_write_mask_ && *stencil_write_mask_ == mask) return;
  GL_CALL(glStencilMask(mask));
  stencil_write_mask_ = mask;
}

void GlStateCache::SetCull(GLenum cull_face) {
  if (cull_ && *cull_ == cull_face) return;
  const bool was_on = cull_ && *cull_ != 0;
  if (!cull_ || was_on != (cull_face != 0)) Toggle(GL_CULL_FACE, cull_face != 0);
  if (cull_face != 0) GL_CALL(glCullFace(cull_face));
  cull_ = cull_face;
}

void GlStateCache::SetColorMask(unsigned rgba_bits) {
  if (color_mask_ && *color_mask_ == rgba_bits) return;
  GL_CALL(glColorMask((rgba_bits & 1u) != 0, (rgba_bits & 2u) != 0, (rgba_bits & 4u) != 0,
                      (rgba_bits & 8u) != 0));
  color_mask_ = rgba_bits;
}

void GlStateCache::SetPolygonMode(GLenum mode) {
  if (polygon_mode_ && *polygon_mode_ == mode) return;
  GL_CALL(glPolygonMode(GL_FRONT_AND_BACK, mode));
  polygon_mode_ = mode;
}

void GlStateCache::SetViewport(const RectI& rect, float min_z, float max_z) {
  if (!viewport_ || *viewport_ != rect) {
    GL_CALL(glViewport(rect.x, rect.y, rect.width, rect.height));
    viewport_ = rect;
  }
  const std::array<float, 2> range{min_z, max_z};
  if (!depth_range_ || *depth_range_ != range) {
    GL_CALL(glDepthRange(min_z, max_z));
    depth_range_ = range;
  }
}

void GlStateCache::SetScissor(const RectI& rect) {
  if (!scissor_enabled_) {
    GL_CALL(glEnable(GL_SCISSOR_TEST));
    scissor_enabled_ = true;
  }
  if (scissor_ && *scissor_ == rect) return;
  GL_CALL(glScissor(rect.x, rect.y, rect.width, rect.height));
  scissor_ = rect;
}

void GlStateCache::SetClearColor(const std::array<float, 4>& rgba) {
  if (clear_color_ && *clear_color_ == rgba) return;
  GL_CALL(glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]));
  clear_color_ = rgba;
}

void GlStateCache::SetClearDepth(float depth) {
  if (clear_depth_ && *clear_depth_ == depth) return;
  GL_CALL(glClearDepth(depth));
  clear_depth_ = depth;
}

void GlStateCache::SetClearStencil(GLint value) {
  if (clear_stencil_ && *clear_stencil_ == value) return;
  GL_CALL(glClearStencil(value));
  clear_stencil_ = value;
}

void GlStateCache::UseProgram(GLuint program) {
  if (program_ && *program_ == program) return;
  GL_CALL(glUseProgram(program));
  program_ = program;
}

void GlStateCache::BindVertexArray(GLuint vao) {
  if (vao_ && *vao_ == vao) return;
  GL_CALL(glBindVertexArray(vao));
  vao_ = vao;
}

void GlStateCache::BindArrayBuffer(GLuint buffer) {
  if (array_buffer_ && *array_buffer_ == buffer) return;
  GL_CALL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
  array_buffer_ = buffer;
}

void GlStateCache::BindTexture2D(GLuint texture, unsigned unit) {
  std::optional<GLuint>& bound = textures_[unit];
  if (bound && *bound == texture) return;
  if (active_unit_ != unit) {
    GL_CALL(glActiveTexture(GL_TEXTURE0 + unit));
    active_unit_ = unit;
  }
  GL_CALL(glBindTexture(GL_TEXTURE_2D, texture));
  bound = texture;
}

void GlStateCache::BindSampler(GLuint sampler, unsigned unit) {
  std::optional<GLuint>& bound = samplers_[unit];
  if (bound && *bound == sampler) return;
  GL_CALL(glBindSampler(unit, sampler));
  bound = sampler;
}

void GlStateCache::BindDrawFramebuffer(GLuint framebuffer) {
  if (draw_framebuffer_ && *draw_framebuffer_ == framebuffer) return;
  GL_CALL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer));
  draw_framebuffer_ = framebuffer;
}

void GlStateCache::BindReadFramebuffer(GLuint framebuffer) {
  if (read_framebuffer_ && *read_framebuffer_ == framebuffer) return;
  GL_CALL(glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer));
  read_framebuffer_ = framebuffer;
}

void GlStateCache::ForgetTexture(GLuint texture) {
  for (std::optional<GLuint>& bound : textures_) {
    if (bound && *bound == texture) bound.reset();
  }
}

void GlStateCache::ForgetProgram(GLuint program) {
  if (program_ && *program_ == program) program_.reset();
}

}  // namespace pelto::gl
