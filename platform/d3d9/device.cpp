// Device creation and teardown, reference counting, and the state calls:
// each Set* checks its arguments as Direct3D does and stores; each Get*
// answers from the store. Nothing here touches GL except creation and
// destruction; drawing reads the store (device_draw.cpp).
#include "d3d9/device.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "d3d9/depth_stencil_format.h"
#include "d3d9/device_caps.h"
#include "d3d9/texture.h"
#include "gl/gl_api.h"
#include "gl/gl_dialect.h"

namespace pelto::d3d9 {
namespace {

constexpr DWORD kTransformTexture0 = D3DTS_TEXTURE0;
constexpr DWORD kTransformWorld0 = 256;

bool Finite(const D3DVECTOR& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

HRESULT Device::Create(IDirect3D9* parent, std::unique_ptr<platform::GlSurface> surface,
                       const D3DPRESENT_PARAMETERS& params, UINT width, UINT height,
                       const platform::PresentOptions& options, IDirect3DDevice9** out,
                       std::string* why) {
  *out = nullptr;
  if (surface == nullptr) {
    *why = "no GL surface to draw to";
    return D3DERR_NOTAVAILABLE;
  }
  if (!surface->MakeCurrent()) {
    *why = "cannot make the GL context current";
    return D3DERR_NOTAVAILABLE;
  }
  auto context = std::make_shared<gl::GlContext>(std::move(surface));
  std::unique_ptr<present::Presenter> presenter = present::MakePresenter(options, *context, why);
  if (presenter == nullptr) return D3DERR_NOTAVAILABLE;
  auto* device = new (std::nothrow)
      Device(parent, context, std::move(presenter), params, width, height, options);
  if (device == nullptr) {
    *why = "out of memory for the device";
    return E_OUTOFMEMORY;
  }
  if (!device->InitGl(why)) {
    device->Release();
    return D3DERR_NOTAVAILABLE;
  }
  platform::MarkStartupPhase("device");
  *out = device;
  return D3D_OK;
}

Device::Device(IDirect3D9* parent, std::shared_ptr<gl::GlContext> context,
               std::unique_ptr<present::Presenter> presenter, const D3DPRESENT_PARAMETERS& params,
               UINT width, UINT height, const platform::PresentOptions& options)
    : parent_(parent),
      context_(std::move(context)),
      params_(params),
      width_(width),
      height_(height),
      has_depth_(params.EnableAutoDepthStencil != FALSE),
      opaque_alpha_(params.BackBufferFormat != D3DFMT_A8R8G8B8),
      options_(options),
      state_(DefaultDeviceState(width, height, params.EnableAutoDepthStencil != FALSE)),
      presenter_(std::move(presenter)) {
  if (parent_ != nullptr) parent_->AddRef();
}

Device::~Device() {
  // Every texture the caller holds holds this device, so what is left are
  // bindings of textures already released: letting go ends them.
  for (Texture*& texture : textures_) {
    Texture* bound = texture;
    texture = nullptr;
    if (bound != nullptr) bound->Unbind();
  }
  if (context_->MakeCurrent()) {
    presenter_.reset();  // shows the frames still on their way, deletes its buffers
    stream_.reset();
    if constexpr (gl::kDialect.deferred_program_checks) {
      CheckStartedPrograms(true);  // a failure is reported, even on the run's first frame
    }
    if (uniform_buffer_ != 0) GL_CALL(glDeleteBuffers(1, &uniform_buffer_));
    programs_.ForEach([&](const std::unique_ptr<Program>& program) {
      if (program->name != 0) {
        context_->cache().ForgetProgram(program->name);
        GL_CALL(glDeleteProgram(program->name));
      }
    });
    if (samplers_[0] != 0) {
      GL_CALL(glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data()));
    }
    if (depth_buffer_ != 0) GL_CALL(glDeleteRenderbuffers(1, &depth_buffer_));
  }
  if (parent_ != nullptr) parent_->Release();
}

bool Device::InitGl(std::string* why) {
  GLint major = 0;
  GLint minor = 0;
  GL_CALL(glGetIntegerv(GL_MAJOR_VERSION, &major));
  GL_CALL(glGetIntegerv(GL_MINOR_VERSION, &minor));
  const gl::GlDialect& dialect = gl::kDialect;
  if (major < dialect.major || (major == dialect.major && minor < dialect.minor)) {
    char text[96];
    std::snprintf(text, sizeof text, "%s is needed; the context offers %d.%d", dialect.needed,
                  major, minor);
    *why = text;
    return false;
  }
  platform::MarkStartupPhase("context");
  gl::GlStateCache& cache = context_->cache();

  // The back buffer: a window's drawable may change size, this does not.
  // Its depth buffer is ours; its colour storage is the presenter's.
  if (has_depth_) {
    DepthStencilStorage storage;
    if (!DepthStencilStorageFor(params_.AutoDepthStencilFormat, &storage, why)) return false;
    stencil_bits_ = storage.stencil_bits;
    GL_CALL(glGenRenderbuffers(1, &depth_buffer_));
    GL_CALL(glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer_));
    GL_CALL(glRenderbufferStorage(GL_RENDERBUFFER, storage.gl_format, static_cast<GLsizei>(width_),
                                  static_cast<GLsizei>(height_)));
  }
  const present::BackBufferShape shape{static_cast<GLsizei>(width_), static_cast<GLsizei>(height_),
                                       !opaque_alpha_, depth_buffer_, stencil_bits_ > 0};
  if (!presenter_->Init(shape, why)) return false;
  framebuffer_ = presenter_->draw_framebuffer();
  cache.BindDrawFramebuffer(framebuffer_);
  cache.BindReadFramebuffer(framebuffer_);

  // Flat shading takes the first vertex's colour, as Direct3D does.
  if constexpr (gl::kDialect.first_vertex_flat) {
    GL_CALL(glProvokingVertex(GL_FIRST_VERTEX_CONVENTION));
  }
  GL_CALL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
  GL_CALL(glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data()));
  stream_ = std::make_unique<VertexStream>(&cache);
  if constexpr (gl::kDialect.uniform_block) {
    GL_CALL(glGenBuffers(1, &uniform_buffer_));
    GL_CALL(glBindBufferBase(GL_UNIFORM_BUFFER, 0, uniform_buffer_));
    GL_CALL(glBufferData(GL_UNIFORM_BUFFER, sizeof(FfpUniforms), nullptr, GL_DYNAMIC_DRAW));
  }

  // The presenter cleared the colour storage; the depth buffer starts far
  // and the stencil at 0.
  if (has_depth_) {
    cache.SetDepthWrite(true);
    cache.SetScissor({0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_)});
    cache.SetClearDepth(1.0f);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (stencil_bits_ > 0) {
      cache.SetStencilWriteMask(~0u);
      cache.SetClearStencil(0);
      bits |= GL_STENCIL_BUFFER_BIT;
    }
    GL_CALL(glClear(bits));
  }
  return true;
}

HRESULT Device::QueryInterface(REFIID riid, void** object) {
  return QueryAmong(riid, object, {&IID_IDirect3DDevice9});
}

HRESULT Device::GetDirect3D(IDirect3D9** d3d) {
  if (d3d == nullptr || parent_ == nullptr) return D3DERR_INVALIDCALL;
  parent_->AddRef();
  *d3d = parent_;
  return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
  if (caps == nullptr) return D3DERR_INVALIDCALL;
  *caps = DeviceCaps();
  return D3D_OK;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) {
  if (shared != nullptr) {  // shared resources are a Windows Vista feature we do not have
    if (texture != nullptr) *texture = nullptr;
    return D3DERR_INVALIDCALL;
  }
  return Texture::Create(this, context_, width, height, levels, usage, format, pool, texture);
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, CONST D3DMATRIX* matrix) {
  if (matrix == nullptr) return D3DERR_INVALIDCALL;
  const auto which = static_cast<DWORD>(state);
  if (which == D3DTS_VIEW) {
    state_.view = *matrix;
  } else if (which == D3DTS_PROJECTION) {
    state_.projection = *matrix;
  } else if (which >= kTransformTexture0 && which < kTransformTexture0 + kTextureStageCount) {
    state_.texture_transform[which - kTransformTexture0] = *matrix;
  } else if (which >= kTransformWorld0 && which < kTransformWorld0 + kWorldMatrixCount) {
    state_.world[which - kTransformWorld0] = *matrix;
  } else {
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (matrix == nullptr) return D3DERR_INVALIDCALL;
  const auto which = static_cast<DWORD>(state);
  if (which == D3DTS_VIEW) {
    *matrix = state_.view;
  } else if (which == D3DTS_PROJECTION) {
    *matrix = state_.projection;
  } else if (which >= kTransformTexture0 && which < kTransformTexture0 + kTextureStageCount) {
    *matrix = state_.texture_transform[which - kTransformTexture0];
  } else if (which >= kTransformWorld0 && which < kTransformWorld0 + kWorldMatrixCount) {
    *matrix = state_.world[which - kTransformWorld0];
  } else {
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

HRESULT Device::SetViewport(CONST D3DVIEWPORT9* viewport) {
  if (viewport == nullptr) return D3DERR_INVALIDCALL;
  const D3DVIEWPORT9& v = *viewport;
  const bool inside = v.Width > 0 && v.Height > 0 && v.X < width_ && v.Y < height_ &&
                      v.Width <= width_ - v.X && v.Height <= height_ - v.Y;
  const bool depth_ok = v.MinZ >= 0.0f && v.MinZ <= 1.0f && v.MaxZ >= 0.0f && v.MaxZ <= 1.0f;
  if (!inside || !depth_ok) return D3DERR_INVALIDCALL;
  state_.viewport = v;
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
  if (viewport == nullptr) return D3DERR_INVALIDCALL;
  *viewport = state_.viewport;
  return D3D_OK;
}

HRESULT Device::SetMaterial(CONST D3DMATERIAL9* material) {
  if (material == nullptr) return D3DERR_INVALIDCALL;
  state_.material = *material;
  return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material) {
  if (material == nullptr) return D3DERR_INVALIDCALL;
  *material = state_.material;
  return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, CONST D3DLIGHT9* light) {
  if (light == nullptr) return D3DERR_INVALIDCALL;
  const D3DLIGHT9& l = *light;
  if (l.Type != D3DLIGHT_POINT && l.Type != D3DLIGHT_SPOT && l.Type != D3DLIGHT_DIRECTIONAL) {
    return D3DERR_INVALIDCALL;
  }
  if (!Finite(l.Direction) || !Finite(l.Position)) return D3DERR_INVALIDCALL;
  const D3DVECTOR& d = l.Direction;
  if (l.Type != D3DLIGHT_POINT && d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) {
    return D3DERR_INVALIDCALL;  // a light that shines nowhere
  }
  if (l.Type != D3DLIGHT_DIRECTIONAL && !(l.Range >= 0.0f)) return D3DERR_INVALIDCALL;
  state_.lights[index].light = l;
  return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT9* light) {
  if (light == nullptr) return D3DERR_INVALIDCALL;
  const auto it = state_.lights.find(index);
  if (it == state_.lights.end()) return D3DERR_INVALIDCALL;
  *light = it->second.light;
  return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
  auto it = state_.lights.find(index);
  if (it == state_.lights.end()) {
    it = state_.lights.emplace(index, LightSlot{DefaultLight(), false}).first;
  }
  it->second.enabled = enable != FALSE;
  return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
  if (enable == nullptr) return D3DERR_INVALIDCALL;
  const auto it = state_.lights.find(index);
  if (it == state_.lights.end()) return D3DERR_INVALIDCALL;
  *enable = it->second.enabled ? TRUE : FALSE;
  return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  const auto which = static_cast<DWORD>(state);
  if (which >= kRenderStateCount) return D3DERR_INVALIDCALL;
  state_.render[which] = value;
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  const auto which = static_cast<DWORD>(state);
  if (value == nullptr || which >= kRenderStateCount) return D3DERR_INVALIDCALL;
  *value = state_.render[which];
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
  const int slot = SamplerSlot(stage);
  if (texture == nullptr || slot < 0) return D3DERR_INVALIDCALL;
  Texture* held = textures_[static_cast<std::size_t>(slot)];
  if (held != nullptr) held->AddRef();
  *texture = held;
  return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  const int slot = SamplerSlot(stage);
  if (slot < 0) return D3DERR_INVALIDCALL;
  Texture* ours = nullptr;
  if (texture != nullptr) {
    ours = dynamic_cast<Texture*>(texture);
    // Only this device's textures, and not those in system memory, can be drawn.
    if (ours == nullptr || ours->device() != this || ours->pool() == D3DPOOL_SYSTEMMEM) {
      return D3DERR_INVALIDCALL;
    }
    ours->Bind();
  }
  Texture*& held = textures_[static_cast<std::size_t>(slot)];
  Texture* previous = held;
  held = ours;
  if (previous != nullptr) previous->Unbind();  // after the new binding: it may be the same
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  const auto which = static_cast<DWORD>(type);
  if (value == nullptr || stage >= kTextureStageCount || which >= kTextureStageStateCount) {
    return D3DERR_INVALIDCALL;
  }
  *value = state_.stage[stage][which];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  const auto which = static_cast<DWORD>(type);
  if (stage >= kTextureStageCount || which >= kTextureStageStateCount) return D3DERR_INVALIDCALL;
  state_.stage[stage][which] = value;
  return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
  const int slot = SamplerSlot(sampler);
  const auto which = static_cast<DWORD>(type);
  if (value == nullptr || slot < 0 || which >= kSamplerStateCount) return D3DERR_INVALIDCALL;
  *value = state_.sampler[static_cast<std::size_t>(slot)][which];
  return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  const int slot = SamplerSlot(sampler);
  const auto which = static_cast<DWORD>(type);
  if (slot < 0 || which >= kSamplerStateCount) return D3DERR_INVALIDCALL;
  state_.sampler[static_cast<std::size_t>(slot)][which] = value;
  return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf) {
  state_.fvf = fvf;  // checked when a draw uses it
  return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf) {
  if (fvf == nullptr) return D3DERR_INVALIDCALL;
  *fvf = state_.fvf;
  return D3D_OK;
}

void Device::WarnOnce(const std::string& message) {
  if (warned_.insert(message).second) std::fprintf(stderr, "pelto: %s\n", message.c_str());
}

}  // namespace pelto::d3d9
