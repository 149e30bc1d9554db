#include "d3d9/texture.h"

#include <algorithm>
#include <new>
#include <utility>

#include "d3d9/device.h"
#include "gl/gl_dialect.h"

namespace pelto::d3d9 {
namespace {

UINT FullChainLength(UINT width, UINT height) {
  UINT levels = 1;
  for (UINT size = std::max(width, height); size > 1; size >>= 1) ++levels;
  return levels;
}

constexpr DWORD kSupportedUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_AUTOGENMIPMAP;

// The bytes of a level as the dialect uploads them: BGRA as they are, or,
// where it takes neither BGRA nor an alpha swizzle, swapped to RGBA with an
// X8R8G8B8 texture's X set to opaque on the way.
const void* UploadBytes(const std::vector<BYTE>& bgra, bool opaque, std::vector<BYTE>* scratch) {
  if constexpr (gl::kDialect.texture_upload_format == GL_BGRA) return bgra.data();
  scratch->resize(bgra.size());
  for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) {
    (*scratch)[i] = bgra[i + 2];
    (*scratch)[i + 1] = bgra[i + 1];
    (*scratch)[i + 2] = bgra[i];
    (*scratch)[i + 3] = opaque ? BYTE{0xFF} : bgra[i + 3];
  }
  return scratch->data();
}

}  // namespace

HRESULT Texture::Create(Device* device, std::shared_ptr<gl::GlContext> context, UINT width,
                        UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** out) {
  if (out == nullptr) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize) {
    return D3DERR_INVALIDCALL;
  }
  if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
  if (pool != D3DPOOL_MANAGED && pool != D3DPOOL_DEFAULT && pool != D3DPOOL_SYSTEMMEM) {
    return D3DERR_INVALIDCALL;
  }
  if ((usage & ~kSupportedUsage) != 0) return D3DERR_INVALIDCALL;
  if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  const UINT full = FullChainLength(width, height);
  const bool autogen = (usage & D3DUSAGE_AUTOGENMIPMAP) != 0;
  if (autogen && levels > 1) return D3DERR_INVALIDCALL;
  if (levels > full) return D3DERR_INVALIDCALL;
  // A texture whose mipmaps GL generates shows the caller one level.
  const UINT kept = autogen ? 1 : (levels == 0 ? full : levels);

  std::vector<Level> chain;
  try {
    chain.resize(kept);
    UINT w = width;
    UINT h = height;
    for (Level& level : chain) {
      level.width = w;
      level.height = h;
      level.bits.assign(static_cast<std::size_t>(w) * h * 4, 0);
      w = std::max(1u, w / 2);
      h = std::max(1u, h / 2);
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  auto* texture =
      new (std::nothrow) Texture(device, std::move(context), usage, format, pool, std::move(chain));
  if (texture == nullptr) return E_OUTOFMEMORY;
  texture->generate_mipmaps_ = autogen;
  texture->gl_levels_ = autogen ? full : kept;
  *out = texture;
  return D3D_OK;
}

Texture::Texture(Device* device, std::shared_ptr<gl::GlContext> context, DWORD usage,
                 D3DFORMAT format, D3DPOOL pool, std::vector<Level> levels)
    : device_(device),
      context_(std::move(context)),
      usage_(usage),
      format_(format),
      pool_(pool),
      levels_(std::move(levels)) {
  device_->AddRef();
}

Texture::~Texture() {
  if (name_ != 0 && context_->MakeCurrent()) {
    context_->cache().ForgetTexture(name_);
    GL_CALL(glDeleteTextures(1, &name_));
  }
}

HRESULT Texture::QueryInterface(REFIID riid, void** object) {
  return QueryAmong(riid, object,
                    {&IID_IDirect3DResource9, &IID_IDirect3DBaseTexture9, &IID_IDirect3DTexture9});
}

// Back from bound-only (GetTexture): the texture holds its device again.
void Texture::Revived() { device_->AddRef(); }

void Texture::LastReleased() {
  Device* device = device_;
  if (binds_ == 0) delete this;
  // May end the device, whose last act unbinds (and so ends) this texture.
  device->Release();
}

void Texture::Unbind() {
  if (binds_ > 0 && --binds_ == 0 && ref_count() == 0) delete this;
}

HRESULT Texture::GetDevice(IDirect3DDevice9** device) {
  if (device == nullptr) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

DWORD Texture::GetLevelCount() { return static_cast<DWORD>(levels_.size()); }

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (desc == nullptr || level >= levels_.size()) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{};
  desc->Format = format_;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  desc->Width = levels_[level].width;
  desc->Height = levels_[level].height;
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, CONST RECT* rect, DWORD flags) {
  if (locked == nullptr || level >= levels_.size()) return D3DERR_INVALIDCALL;
  // Video memory that the CPU may not touch, as in Direct3D.
  if (pool_ == D3DPOOL_DEFAULT && !(usage_ & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
  Level& l = levels_[level];
  if (l.locked) return D3DERR_INVALIDCALL;
  const LONG w = static_cast<LONG>(l.width);
  const LONG h = static_cast<LONG>(l.height);
  std::size_t offset = 0;
  if (rect != nullptr) {
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        rect->right > w || rect->bottom > h) {
      return D3DERR_INVALIDCALL;
    }
    offset =
        (static_cast<std::size_t>(rect->top) * l.width + static_cast<std::size_t>(rect->left)) * 4;
  }
  l.locked = true;
  if (!(flags & D3DLOCK_READONLY)) l.dirty = true;
  locked->Pitch = static_cast<INT>(l.width * 4);
  locked->pBits = l.bits.data() + offset;
  return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
  if (level >= levels_.size() || !levels_[level].locked) return D3DERR_INVALIDCALL;
  levels_[level].locked = false;
  platform::MarkStartupPhase("textures");  // the last texture filled before the first frame
  return D3D_OK;
}

GLuint Texture::Prepare() {
  gl::GlStateCache& cache = context_->cache();
  const bool first = name_ == 0;
  if (first) {
    GL_CALL(glGenTextures(1, &name_));
    cache.BindTexture2D(name_);
    GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0));
    GL_CALL(
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(gl_levels_ - 1)));
    const bool opaque = format_ == D3DFMT_X8R8G8B8;
    // The X in X8R8G8B8 is not alpha: such a texture is opaque (by the
    // swizzle, or else by the bytes UploadBytes sends).
    if (gl::kDialect.alpha_swizzle && opaque) {
      GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE));
    }
    std::vector<BYTE> scratch;
    UINT w = levels_[0].width;
    UINT h = levels_[0].height;
    for (UINT i = 0; i < gl_levels_; ++i) {
      // Levels GL generates start empty; the others start from the copy.
      const void* data =
          i < levels_.size() ? UploadBytes(levels_[i].bits, opaque, &scratch) : nullptr;
      GL_CALL(glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, static_cast<GLsizei>(w),
                           static_cast<GLsizei>(h), 0, gl::kDialect.texture_upload_format,
                           GL_UNSIGNED_BYTE, data));
      w = std::max(1u, w / 2);
      h = std::max(1u, h / 2);
    }
    for (Level& level : levels_) level.dirty = level.locked;
    if (generate_mipmaps_) GL_CALL(glGenerateMipmap(GL_TEXTURE_2D));
    return name_;
  }
  cache.BindTexture2D(name_);
  bool level0_changed = false;
  std::vector<BYTE> scratch;
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    Level& level = levels_[i];
    // A level still locked is being written; it goes up after its unlock.
    if (!level.dirty || level.locked) continue;
    GL_CALL(glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), 0, 0,
                            static_cast<GLsizei>(level.width), static_cast<GLsizei>(level.height),
                            gl::kDialect.texture_upload_format, GL_UNSIGNED_BYTE,
                            UploadBytes(level.bits, format_ == D3DFMT_X8R8G8B8, &scratch)));
    level.dirty = false;
    level0_changed |= i == 0;
  }
  if (generate_mipmaps_ && level0_changed) GL_CALL(glGenerateMipmap(GL_TEXTURE_2D));
  return name_;
}

}  // namespace pelto::d3d9
