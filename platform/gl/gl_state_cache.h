// The GL state the device last set, so that a call is made only when a
// value changes. Everything starts unknown, so the first request of each
// kind always reaches GL. The cache must be the only code changing these
// states on its context.
#ifndef PELTO_PLATFORM_GL_GL_STATE_CACHE_H_
#define PELTO_PLATFORM_GL_GL_STATE_CACHE_H_

#include <array>
#include <optional>

#include "gl/gl_api.h"

namespace pelto::gl {

struct BlendState {
  bool enabled = false;
  GLenum src_rgb = GL_ONE;
  GLenum dst_rgb = GL_ZERO;
  GLenum src_alpha = GL_ONE;
  GLenum dst_alpha = GL_ZERO;
  GLenum op_rgb = GL_FUNC_ADD;
  GLenum op_alpha = GL_FUNC_ADD;
  std::array<float, 4> constant{1, 1, 1, 1};
  bool operator==(const BlendState&) const = default;
};

struct DepthState {
  bool test = true;
  bool write = true;
  GLenum func = GL_LEQUAL;
  bool operator==(const DepthState&) const = default;
};

// Front and back faces share the reference, the masks and the write mask,
// as WebGL 2 requires; each face has its own function and operations.
struct StencilFace {
  GLenum func = GL_ALWAYS;
  GLenum fail = GL_KEEP;
  GLenum depth_fail = GL_KEEP;
  GLenum pass = GL_KEEP;
  bool operator==(const StencilFace&) const = default;
};

struct StencilState {
  bool test = false;
  StencilFace front;
  StencilFace back;
  GLint ref = 0;
  GLuint mask = ~0u;
  GLuint write_mask = ~0u;
  bool operator==(const StencilState&) const = default;
};

struct RectI {
  GLint x = 0;
  GLint y = 0;
  GLsizei width = 0;
  GLsizei height = 0;
  bool operator==(const RectI&) const = default;
};

class GlStateCache {
 public:
  // Factors and operations are sent only while blending is on.
  void SetBlend(const BlendState& blend);
  void SetDepth(const DepthState& depth);
  void SetDepthWrite(bool write);
  // Functions, operations and masks are sent only while the test is on.
  void SetStencil(const StencilState& stencil);
  void SetStencilWriteMask(GLuint mask);
  // cull_face 0 = culling off, else GL_FRONT or GL_BACK.
  void SetCull(GLenum cull_face);
  void SetColorMask(unsigned rgba_bits);  // bit 0 red .. bit 3 alpha
  void SetPolygonMode(GLenum mode);
  void SetViewport(const RectI& rect, float min_z, float max_z);
  void SetScissor(const RectI& rect);  // the scissor test is always on
  void SetClearColor(const std::array<float, 4>& rgba);
  void SetClearDepth(float depth);
  void SetClearStencil(GLint value);
  void UseProgram(GLuint program);
  void BindVertexArray(GLuint vao);
  void BindArrayBuffer(GLuint buffer);
  // Texture units 0..kTextureUnits-1; uploads bind at unit 0.
  static constexpr unsigned kTextureUnits = 8;
  void BindTexture2D(GLuint texture, unsigned unit = 0);
  void BindSampler(GLuint sampler, unsigned unit = 0);
  void BindDrawFramebuffer(GLuint framebuffer);
  void BindReadFramebuffer(GLuint framebuffer);

  // For code outside the cache that deleted an object it had bound.
  void ForgetTexture(GLuint texture);
  void ForgetProgram(GLuint program);

 private:
  std::optional<bool> blend_enabled_;
  std::optional<std::array<GLenum, 4>> blend_funcs_;
  std::optional<std::array<GLenum, 2>> blend_ops_;
  std::optional<std::array<float, 4>> blend_constant_;
  std::optional<bool> depth_test_;
  std::optional<bool> depth_write_;
  std::optional<GLenum> depth_func_;
  std::optional<bool> stencil_test_;
  std::optional<std::array<StencilFace, 2>> stencil_faces_;
  std::optional<std::array<GLuint, 2>> stencil_ref_mask_;
  std::optional<GLuint> stencil_write_mask_;
  std::optional<GLint> clear_stencil_;
  std::optional<GLenum> cull_;
  std::optional<unsigned> color_mask_;
  std::optional<GLenum> polygon_mode_;
  std::optional<RectI> viewport_;
  std::optional<std::array<float, 2>> depth_range_;
  std::optional<RectI> scissor_;
  bool scissor_enabled_ = false;
  std::optional<std::array<float, 4>> clear_color_;
  std::optional<float> clear_depth_;
  std::optional<GLuint> program_;
  std::optional<GLuint> vao_;
  std::optional<GLuint> array_buffer_;
  std::array<std::optional<GLuint>, kTextureUnits> textures_;
  std::array<std::optional<GLuint>, kTextureUnits> samplers_;
  unsigned active_unit_ = 0;  // GL's own starting unit; nothing else changes it
  std::optional<GLuint> draw_framebuffer_;
  std::optional<GLuint> read_framebuffer_;
};

}  // namespace pelto::gl

#endif  // PELTO_PLATFORM_GL_GL_STATE_CACHE_H_
