// A 2D texture of the device: formats A8R8G8B8 and X8R8G8B8 (which samples
// alpha 1), pools MANAGED, DEFAULT (lockable only with D3DUSAGE_DYNAMIC, as
// in Direct3D) and SYSTEMMEM (lockable, but not for drawing). Each level keeps
// a system-memory copy, pitch width * 4, uploaded to GL when the device next
// draws with the texture after an unlock.
//
// References, as in Direct3D: a texture holds one on its device for as long
// as its own count is above 0, so the device outlives every texture the
// caller still has. The device's bindings (SetTexture) are counted apart and
// never show in AddRef's and Release's results; a texture released while
// bound lives on, unseen, until the device lets go of it.
#ifndef PELTO_PLATFORM_D3D9_TEXTURE_H_
#define PELTO_PLATFORM_D3D9_TEXTURE_H_

#include <d3d9.h>
#include <pelto_com.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gl/gl_context.h"
#include "gl/gl_api.h"

namespace pelto::d3d9 {

class Device;

constexpr UINT kMaxTextureSize = 16384;

class Texture final : public ComObject<Texture, IDirect3DTexture9> {
 public:
  // Checks the arguments as CreateTexture does and makes the texture.
  static HRESULT Create(Device* device, std::shared_ptr<gl::GlContext> context, UINT width,
                        UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** out);

  HRESULT QueryInterface(REFIID riid, void** object) override;
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD GetLevelCount() override;
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, CONST RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  Device* device() const { return device_; }
  D3DPOOL pool() const { return pool_; }
  bool has_alpha() const { return format_ == D3DFMT_A8R8G8B8; }
  // Uploads what changed since the last call and returns the GL texture,
  // bound to unit 0. The context must be current.
  GLuint Prepare();
  // The device's own hold on the texture, for each stage it is set on.
  void Bind() { ++binds_; }
  void Unbind();

 private:
  struct Level {
    UINT width = 0;
    UINT height = 0;
    std::vector<std::uint8_t> bits;
    bool locked = false;
    bool dirty = true;
  };

  Texture(Device* device, std::shared_ptr<gl::GlContext> context, DWORD usage, D3DFORMAT format,
          D3DPOOL pool, std::vector<Level> levels);
  ~Texture();
  friend ComObject;
  // The caller's references are ComObject's count: the first holds the
  // device, the last lets go of it.
  void Revived();
  void LastReleased();

  ULONG binds_ = 0;  // the device's bindings
  Device* device_;
  std::shared_ptr<gl::GlContext> context_;
  DWORD usage_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  std::vector<Level> levels_;
  GLuint name_ = 0;
  bool generate_mipmaps_ = false;
  UINT gl_levels_ = 0;  // levels GL holds (the full chain when GL generates them)
};

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_TEXTURE_H_
