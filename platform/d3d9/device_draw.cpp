// Drawing: DrawPrimitiveUP turns the stored Direct3D state into GL state
// (through the state cache, so unchanged state costs no GL call), picks the
// generated program for the state's key, and draws the caller's vertices.
#include <algorithm>
#include <cstdio>

#include "d3d9/device.h"
#include "d3d9/buffer_bindings.h"
#include "d3d9/ffp_pipeline.h"
#include "d3d9/ffp_shader_source.h"
#include "d3d9/primitive_shape.h"
#include "d3d9/stencil_state.h"
#include "d3d9/texture.h"
#include "d3d9/undeclared_states.h"
#include "gl/gl_dialect.h"
#include "gl/shader_program.h"

namespace pelto::d3d9 {
namespace {

GLenum CompareFunc(DWORD func) {
  // D3DCMP_NEVER..D3DCMP_ALWAYS run in GL's order from GL_NEVER.
  if (func < D3DCMP_NEVER || func > D3DCMP_ALWAYS) return GL_ALWAYS;
  return GL_NEVER + (func - D3DCMP_NEVER);
}

GLenum BlendFactor(DWORD blend) {
  switch (blend) {
    case D3DBLEND_ZERO:
      return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
      return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
      return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
      return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
      return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
      return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
      return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
      return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR:
      return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
      return GL_ONE_MINUS_CONSTANT_COLOR;
    case D3DBLEND_ONE:
    default:
      return GL_ONE;
  }
}

// Source-only factors: BOTHSRCALPHA and BOTHINVSRCALPHA always, and
// SRCALPHASAT where GL (OpenGL ES 3.0) takes it as a source factor only. As
// destination they are drawn as ONE (and announced).
bool SourceOnlyFactor(DWORD blend) {
  if (!gl::kDialect.saturate_as_destination && blend == D3DBLEND_SRCALPHASAT) return true;
  return blend == D3DBLEND_BOTHSRCALPHA || blend == D3DBLEND_BOTHINVSRCALPHA;
}

// BOTHSRCALPHA and BOTHINVSRCALPHA as source set both factors.
void BlendPair(DWORD src, DWORD dst, GLenum* gl_src, GLenum* gl_dst) {
  if (src == D3DBLEND_BOTHSRCALPHA) {
    *gl_src = GL_SRC_ALPHA;
    *gl_dst = GL_ONE_MINUS_SRC_ALPHA;
  } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
    *gl_src = GL_ONE_MINUS_SRC_ALPHA;
    *gl_dst = GL_SRC_ALPHA;
  } else {
    *gl_src = BlendFactor(src);
    *gl_dst = SourceOnlyFactor(dst) ? GL_ONE : BlendFactor(dst);
  }
}

GLenum BlendOp(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT:
      return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
      return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
      return GL_MIN;
    case D3DBLENDOP_MAX:
      return GL_MAX;
    case D3DBLENDOP_ADD:
    default:
      return GL_FUNC_ADD;
  }
}

std::array<float, 4> ColorOf(DWORD argb) {
  return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
          static_cast<float>(argb >> 24) / 255.0f};
}

GLint AddressMode(DWORD mode) {
  switch (mode) {
    case D3DTADDRESS_MIRROR:
    case D3DTADDRESS_MIRRORONCE:  // GL 3.3 has no mirror-once: mirrored repeat comes closest
                                  // (announced when drawn)
      return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:  // clamped where there is no border colour, announced at the draw
      return gl::kDialect.border_address_mode;
    case D3DTADDRESS_WRAP:
    default:
      return GL_REPEAT;
  }
}

GLint MinFilter(DWORD min, DWORD mip) {
  const bool linear = min == D3DTEXF_LINEAR || min == D3DTEXF_ANISOTROPIC;
  switch (mip) {
    case D3DTEXF_NONE:
      return linear ? GL_LINEAR : GL_NEAREST;
    case D3DTEXF_POINT:
      return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    default:
      return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  }
}

}  // namespace

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, CONST void* vertices,
                                UINT stride) {
  if (!in_scene_) return D3DERR_INVALIDCALL;
  PrimitiveShape shape{};
  if (!Shape(type, &shape) || vertices == nullptr || count == 0 || count > kMaxPrimitiveCount) {
    return D3DERR_INVALIDCALL;
  }
  const FvfLayout* layout = DrawLayout();
  if (layout == nullptr) return D3DERR_INVALIDCALL;
  if (stride < layout->size || stride > kMaxStride) return D3DERR_INVALIDCALL;

  // The bytes the draw reads: whole strides up to the last vertex, and of
  // that one only its own size, never past what the caller handed in.
  const UINT vertex_count = shape.VerticesFor(count);
  const std::size_t bytes =
      static_cast<std::size_t>(vertex_count - 1) * stride + static_cast<std::size_t>(layout->size);

  // Stream 0 now is the caller's memory, as in Direct3D: its buffer is unset.
  if (buffers_ != nullptr) buffers_->SetStream(0, nullptr, 0, 0);
  if (DrawsNothing()) return D3D_OK;
  if (const HRESULT hr = PrepareDraw(type, *layout); FAILED(hr)) return hr;
  stream_->Bind(vertices, bytes, state_.fvf, stride, *layout);
  GL_CALL(glDrawArrays(shape.mode, 0, static_cast<GLsizei>(vertex_count)));
  return D3D_OK;
}

const FvfLayout* Device::DrawLayout() {
  if (!drawn_) {
    // Between the texture loads and the first draw the caller built its geometry.
    platform::MarkStartupPhase("map");
    drawn_ = true;
  }
  auto layout_it = layouts_.find(state_.fvf);
  if (layout_it == layouts_.end()) {
    FvfLayout parsed;
    std::string why;
    if (!ParseFvf(state_.fvf, &parsed, &why)) {
      WarnOnce(why + "; such draws are refused");
      return nullptr;
    }
    layout_it = layouts_.emplace(state_.fvf, parsed).first;
  }
  return &layout_it->second;
}

HRESULT Device::PrepareDraw(D3DPRIMITIVETYPE type, const FvfLayout& layout) {
  if (!context_->MakeCurrent()) return D3DERR_DEVICELOST;
  gl::GlStateCache& cache = context_->cache();
  cache.BindDrawFramebuffer(framebuffer_);

  StageTextures sampled{};
  for (std::size_t i = 0; i < kDrawnStages; ++i) {
    const Texture* texture = textures_[i];
    sampled[i] = texture == nullptr     ? StageTexture::kNone
                 : texture->has_alpha() ? StageTexture::kWithAlpha
                                        : StageTexture::kOpaque;
  }
  const FfpKey key = MakeFfpKey(state_, layout, sampled);
  Program* program = ProgramFor(key);
  if (program == nullptr) return E_FAIL;
  CheckUndrawnState(key, type);

  cache.UseProgram(program->name);
  const FfpUniforms uniforms = PackFfpUniforms(state_, key);
  if constexpr (gl::kDialect.uniform_block) {
    UploadUniformBlock(uniforms);
  } else if (!program->uploaded || uniforms != program->last) {
    GL_CALL(glUniform4fv(program->uniforms, kUniformSlots, uniforms.data()));
    program->last = uniforms;
    program->uploaded = true;
  }
  ApplyFixedState(layout.pretransformed);
  // Uploads bind at unit 0, so every texture is brought up to date before
  // any goes to its stage's unit.
  std::array<GLuint, kDrawnStages> names{};
  for (std::size_t i = 0; i < kDrawnStages && key.stages[i].color_op != D3DTOP_DISABLE; ++i) {
    if (key.stages[i].texture) names[i] = textures_[i]->Prepare();
  }
  for (std::size_t i = 0; i < kDrawnStages; ++i) {
    if (names[i] == 0) continue;
    ApplySampler(i);
    cache.BindTexture2D(names[i], static_cast<unsigned>(i));
  }
  return D3D_OK;
}

Device::Program* Device::ProgramFor(const FfpKey& key) {
  if (std::unique_ptr<Program>* held = programs_.Find(key)) {
    return (*held)->name != 0 ? held->get() : nullptr;
  }
  auto program = std::make_unique<Program>();
  const std::string vertex = FfpVertexShader(key, gl::kDialect);
  const std::string fragment = FfpFragmentShader(key, gl::kDialect);
  if constexpr (gl::kDialect.deferred_program_checks) {
    // A browser answers a status query only once its GPU side has done all
    // that was sent before (on the first frame: making its shader compiler,
    // the first clear), which would hold the page for as long. So the program
    // is drawn with at once and its status asked once a fence sent after it
    // has passed (CheckStartedPrograms); its uniforms need no location.
    program->started = gl::StartProgram(vertex, fragment);
    program->name = program->started.program;
    started_.push_back(program.get());
    platform::MarkStartupPhase("shaders");
  } else {
    program->name = gl::BuildProgram(vertex, fragment);
    if (program->name != 0) {
      if constexpr (!gl::kDialect.uniform_block) {
        program->uniforms = GL_CALL(glGetUniformLocation(program->name, "u"));
      }
      platform::MarkStartupPhase("shaders");
    } else {
      std::fprintf(stderr, "pelto: drawing with state %s is not possible\n",
                   KeyString(key).c_str());
    }
  }
  // Samplers start at unit 0, where stage 0's texture goes; a later stage's
  // is told its unit (a query that waits for the link: programs of one
  // stage, the viewer's, never make it).
  if (program->name != 0) {
    bool used = false;
    for (std::size_t i = 1; i < kDrawnStages; ++i) {
      if (!key.stages[i].texture) continue;
      if (!used) context_->cache().UseProgram(program->name);
      used = true;
      const std::string name = "u_texture" + std::to_string(i);
      const GLint location = GL_CALL(glGetUniformLocation(program->name, name.c_str()));
      if (location >= 0) GL_CALL(glUniform1i(location, static_cast<GLint>(i)));
    }
  }
  // A failure is remembered, not retried, while the cache holds it.
  std::unique_ptr<Program> evicted;
  bool did_evict = false;
  Program* held = programs_.Add(key, std::move(program), &evicted, &did_evict)->get();
  if (did_evict) DeleteProgram(std::move(evicted));
  return held->name != 0 ? held : nullptr;
}

void Device::DeleteProgram(std::unique_ptr<Program> program) {
  // One whose status nobody asked yet still has its shaders.
  std::erase(started_, program.get());
  std::erase(before_fence_, program.get());
  if (program->started.vertex != 0) GL_CALL(glDeleteShader(program->started.vertex));
  if (program->started.fragment != 0) GL_CALL(glDeleteShader(program->started.fragment));
  if (program->name != 0) {
    context_->cache().ForgetProgram(program->name);
    GL_CALL(glDeleteProgram(program->name));
  }
}

void Device::UploadUniformBlock(const FfpUniforms& uniforms) {
  if (uniform_buffer_filled_ && uniforms == uniform_buffer_values_) return;
  GL_CALL(glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof uniforms, uniforms.data()));
  uniform_buffer_values_ = uniforms;
  uniform_buffer_filled_ = true;
}

void Device::CheckStartedPrograms(bool wait) {
  if (checks_fence_ != nullptr) {
    GLint status = GL_SIGNALED;
    if (!wait) GL_CALL(glGetSynciv(checks_fence_, GL_SYNC_STATUS, 1, nullptr, &status));
    if (status != GL_SIGNALED) return;
    GL_CALL(glDeleteSync(checks_fence_));
    checks_fence_ = nullptr;
  }
  for (Program* program : before_fence_) FinishStartedProgram(program);
  before_fence_.clear();
  if (wait) {
    for (Program* program : started_) FinishStartedProgram(program);
    started_.clear();
  } else if (!started_.empty()) {
    before_fence_.swap(started_);
    checks_fence_ = GL_CALL(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  }
}

void Device::FinishStartedProgram(Program* program) {
  const GLuint name = program->name;
  if (gl::FinishProgram(&program->started) != gl::ProgramCheck::kFailed) return;
  context_->cache().ForgetProgram(name);
  program->name = 0;  // later draws in this state fail, as a failed build's do
  programs_.ForEach([&](const std::unique_ptr<Program>& held) {
    if (held.get() == program) {
      std::fprintf(stderr, "pelto: drawing with state %s is not possible\n",
                   KeyString(*programs_.KeyOf(&held)).c_str());
    }
  });
}

void Device::ApplyFixedState(bool pretransformed) {
  gl::GlStateCache& cache = context_->cache();
  const auto& r = state_.render;

  const bool depth_on = has_depth_ && r[D3DRS_ZENABLE] != D3DZB_FALSE;
  cache.SetDepth({depth_on, r[D3DRS_ZWRITEENABLE] != FALSE, CompareFunc(r[D3DRS_ZFUNC])});
  cache.SetStencil(StencilStateFor(r, stencil_bits_));

  gl::BlendState blend;
  blend.enabled = r[D3DRS_ALPHABLENDENABLE] != FALSE;
  if (blend.enabled) {
    BlendPair(r[D3DRS_SRCBLEND], r[D3DRS_DESTBLEND], &blend.src_rgb, &blend.dst_rgb);
    blend.op_rgb = BlendOp(r[D3DRS_BLENDOP]);
    if (r[D3DRS_SEPARATEALPHABLENDENABLE]) {
      BlendPair(r[D3DRS_SRCBLENDALPHA], r[D3DRS_DESTBLENDALPHA], &blend.src_alpha,
                &blend.dst_alpha);
      blend.op_alpha = BlendOp(r[D3DRS_BLENDOPALPHA]);
    } else {
      blend.src_alpha = blend.src_rgb;
      blend.dst_alpha = blend.dst_rgb;
      blend.op_alpha = blend.op_rgb;
    }
    blend.constant = ColorOf(r[undeclared::kBlendFactor]);
  }
  cache.SetBlend(blend);

  // Rows are stored top-down, so the winding GL sees is the one Direct3D
  // sees on its y-down screen: Direct3D's counter-clockwise is GL's
  // clockwise, the back face under GL's default front face.
  switch (r[D3DRS_CULLMODE]) {
    case D3DCULL_CCW:
      cache.SetCull(GL_BACK);
      break;
    case D3DCULL_CW:
      cache.SetCull(GL_FRONT);
      break;
    default:
      cache.SetCull(0);
      break;
  }
  cache.SetColorMask(r[D3DRS_COLORWRITEENABLE] & (presenter_->stores_unused_alpha() ? 0x7 : 0xF));
  switch (r[D3DRS_FILLMODE]) {
    case D3DFILL_POINT:
      cache.SetPolygonMode(GL_POINT);
      break;
    case D3DFILL_WIREFRAME:
      cache.SetPolygonMode(GL_LINE);
      break;
    default:
      cache.SetPolygonMode(GL_FILL);
      break;
  }
  const D3DVIEWPORT9& v = state_.viewport;
  const gl::RectI rect{static_cast<GLint>(v.X), static_cast<GLint>(v.Y),
                       static_cast<GLsizei>(v.Width), static_cast<GLsizei>(v.Height)};
  // A transformed vertex's z is the depth written, not scaled into MinZ..MaxZ.
  if (pretransformed) {
    cache.SetViewport(rect, 0.0f, 1.0f);
  } else {
    cache.SetViewport(rect, v.MinZ, v.MaxZ);
  }
  // Direct3D draws nothing outside the viewport; GL's clipping alone would
  // let the half-pixel shift spill one column and row past it.
  cache.SetScissor(rect);
}

void Device::ApplySampler(std::size_t stage) {
  const auto& s = state_.sampler[stage];
  const GLuint sampler = samplers_[stage];
  AppliedSampler& applied = samplers_applied_[stage];
  const auto unit = static_cast<unsigned>(stage);
  if (applied.known && s == applied.state) {
    context_->cache().BindSampler(sampler, unit);
    return;
  }
  auto changed = [&](D3DSAMPLERSTATETYPE type) {
    return !applied.known || s[type] != applied.state[type];
  };
  if (changed(D3DSAMP_MINFILTER) || changed(D3DSAMP_MIPFILTER)) {
    GL_CALL(glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                                MinFilter(s[D3DSAMP_MINFILTER], s[D3DSAMP_MIPFILTER])));
  }
  if (changed(D3DSAMP_MAGFILTER)) {
    const bool linear =
        s[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR || s[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
    GL_CALL(glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST));
  }
  if (changed(D3DSAMP_ADDRESSU)) {
    GL_CALL(glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(s[D3DSAMP_ADDRESSU])));
  }
  if (changed(D3DSAMP_ADDRESSV)) {
    GL_CALL(glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(s[D3DSAMP_ADDRESSV])));
  }
  if (gl::kDialect.border_color && changed(D3DSAMP_BORDERCOLOR)) {
    const std::array<float, 4> border = ColorOf(s[D3DSAMP_BORDERCOLOR]);
    GL_CALL(glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border.data()));
  }
  if (changed(D3DSAMP_MAXMIPLEVEL)) {
    // The largest level used; 0 is the top.
    GL_CALL(glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD,
                                static_cast<float>(s[D3DSAMP_MAXMIPLEVEL])));
  }
  if (gl::kDialect.lod_bias && changed(D3DSAMP_MIPMAPLODBIAS)) {
    GL_CALL(
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, StateFloat(s[D3DSAMP_MIPMAPLODBIAS])));
  }
  applied.state = s;
  applied.known = true;
  context_->cache().BindSampler(sampler, unit);
}

void Device::CheckUndrawnStage(const FfpKey& key, std::size_t i) {
  using namespace undeclared;
  const StageKey& drawn = key.stages[i];
  const auto& stage = state_.stage[i];
  const auto& sampler = state_.sampler[i];
  const DWORD flags = stage[D3DTSS_TEXTURETRANSFORMFLAGS];
  if ((flags & 0xFFu) == D3DTTFF_DISABLE && (flags & D3DTTFF_PROJECTED) != 0) {
    WarnOnce("D3DTTFF_PROJECTED without a D3DTTFF_COUNTn is drawn unprojected");
  }
  if ((stage[D3DTSS_TEXCOORDINDEX] >> 16) > kLastTexcoordSource) {
    WarnOnce("an unknown D3DTSS_TCI_* mode is drawn from the vertex's coordinates");
  }
  if (!drawn.texture) return;
  if (drawn.source == TexcoordSource::kVertex && key.Has(TexcoordAttribute(drawn.texcoord_set)) &&
      state_.render[WrapState(drawn.texcoord_set)] != 0) {
    WarnOnce("texture coordinate wrapping (D3DRS_WRAP0-15) is not drawn");
  }
  if (sampler[D3DSAMP_ADDRESSU] == D3DTADDRESS_MIRRORONCE ||
      sampler[D3DSAMP_ADDRESSV] == D3DTADDRESS_MIRRORONCE) {
    WarnOnce("D3DTADDRESS_MIRRORONCE is drawn as D3DTADDRESS_MIRROR");
  }
  const bool anisotropic = sampler[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC ||
                           sampler[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
  if (anisotropic && sampler[D3DSAMP_MAXANISOTROPY] > 1) {
    WarnOnce("anisotropic filtering is drawn as linear filtering");
  }
  if (sampler[D3DSAMP_SRGBTEXTURE] != 0) {
    WarnOnce("sRGB texture reads (D3DSAMP_SRGBTEXTURE) are not drawn: texels are read as stored");
  }
  const std::string gl = gl::kDialect.name;
  if (!gl::kDialect.border_color && (sampler[D3DSAMP_ADDRESSU] == D3DTADDRESS_BORDER ||
                                     sampler[D3DSAMP_ADDRESSV] == D3DTADDRESS_BORDER)) {
    WarnOnce(gl + " has no border colour: border addressing is drawn as clamp");
  }
  if (!gl::kDialect.lod_bias && sampler[D3DSAMP_MIPMAPLODBIAS] != 0) {
    WarnOnce(gl + " has no sampler LOD bias: D3DSAMP_MIPMAPLODBIAS is not drawn");
  }
}

void Device::CheckUndrawnState(const FfpKey& key, D3DPRIMITIVETYPE type) {
  using namespace undeclared;
  const auto& r = state_.render;
  if (!StageOpsSupported(key)) {
    WarnOnce(
        "a texture stage operation not drawn (PREMODULATE, BUMPENVMAP, BUMPENVMAPLUMINANCE, or a "
        "MODULATE*_ADD* operation as alpha operation) is drawn as MODULATE");
  }
  for (std::size_t i = 0; i < kDrawnStages && key.stages[i].color_op != D3DTOP_DISABLE; ++i) {
    CheckUndrawnStage(key, i);
  }
  if (r[kSrgbWriteEnable] != FALSE) {
    WarnOnce("sRGB writes (D3DRS_SRGBWRITEENABLE) are not drawn: colours are written as computed");
  }
  const bool depth_on = has_depth_ && r[D3DRS_ZENABLE] != D3DZB_FALSE;
  if (depth_on && r[D3DRS_ZENABLE] == D3DZB_USEW) {
    WarnOnce("w-buffering (D3DZB_USEW) is drawn as z-buffering");
  }
  if (depth_on &&
      (StateFloat(r[kDepthBias]) != 0.0f || StateFloat(r[kSlopeScaleDepthBias]) != 0.0f)) {
    WarnOnce("depth bias (D3DRS_DEPTHBIAS, D3DRS_SLOPESCALEDEPTHBIAS) is not drawn");
  }
  const bool lines = type == D3DPT_LINELIST || type == D3DPT_LINESTRIP;
  if (lines && r[D3DRS_LASTPIXEL] != FALSE) {
    WarnOnce("the last pixel of a line is not drawn (D3DRS_LASTPIXEL)");
  }
  const bool points = type == D3DPT_POINTLIST || r[D3DRS_FILLMODE] == D3DFILL_POINT;
  if (points) {
    // The size within POINTSIZE_MIN..MAX (no std::clamp: the caller may cross them).
    const float size =
        std::min(std::max(StateFloat(r[D3DRS_POINTSIZE]), StateFloat(r[kPointSizeMin])),
                 StateFloat(r[kPointSizeMax]));
    if (size != 1.0f) WarnOnce("points are drawn one pixel wide (D3DRS_POINTSIZE)");
    if (r[kPointSpriteEnable] != FALSE) WarnOnce("point sprites are not drawn");
    if (r[kPointScaleEnable] != FALSE) WarnOnce("point scaling is not drawn");
  }
  if (r[D3DRS_ALPHABLENDENABLE] != FALSE) {
    const bool both =
        r[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA || r[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA;
    const bool separate = r[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE;
    if ((!both && SourceOnlyFactor(r[D3DRS_DESTBLEND])) ||
        (separate && r[D3DRS_SRCBLENDALPHA] != D3DBLEND_BOTHSRCALPHA &&
         r[D3DRS_SRCBLENDALPHA] != D3DBLEND_BOTHINVSRCALPHA &&
         SourceOnlyFactor(r[D3DRS_DESTBLENDALPHA]))) {
      WarnOnce(
          "a source-only blend factor (BOTHSRCALPHA, BOTHINVSRCALPHA; SRCALPHASAT in "
          "WebGL 2) as destination factor is drawn as ONE");
    }
  }
  if (r[D3DRS_CLIPPLANEENABLE] != 0) WarnOnce("user clip planes are not drawn");
  if (r[D3DRS_VERTEXBLEND] != 0) WarnOnce("vertex blending is not drawn");
  if (r[D3DRS_STENCILENABLE] != FALSE && stencil_bits_ == 0) {
    WarnOnce("the depth buffer has no stencil (ask for D3DFMT_D24S8): the stencil test is off");
  }
  CheckStateTheDialectCannotDraw(key);
  if (key.lighting) {
    int enabled = 0;
    for (const auto& entry : state_.lights) enabled += entry.second.enabled ? 1 : 0;
    if (enabled > static_cast<int>(kMaxActiveLights)) {
      WarnOnce("more than 8 lights are enabled; the first 8 by index are drawn");
    }
  }
}

// What the dialect (WebGL 2's) cannot draw as desktop GL does.
void Device::CheckStateTheDialectCannotDraw(const FfpKey& key) {
  const std::string gl = gl::kDialect.name;
  if (!gl::kDialect.polygon_mode && state_.render[D3DRS_FILLMODE] != D3DFILL_SOLID) {
    WarnOnce(gl + " fills every polygon: point and wireframe fill are drawn solid");
  }
  if (!gl::kDialect.first_vertex_flat && key.flat_shading) {
    WarnOnce(gl + " takes a flat colour from the last vertex, not the first");
  }
}

}  // namespace pelto::d3d9
