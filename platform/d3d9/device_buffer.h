// What a vertex buffer and an index buffer share: their bytes, Lock and
// Unlock, and references as a texture has them (texture.h): a buffer holds
// one on its device while the caller holds one on it, and the device's
// bindings (SetStreamSource, SetIndices) are counted apart, never showing in
// AddRef's and Release's results.
#ifndef PELTO_PLATFORM_D3D9_DEVICE_BUFFER_H_
#define PELTO_PLATFORM_D3D9_DEVICE_BUFFER_H_

#include <d3d9.h>
#include <pelto_com.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "d3d9/buffer_storage.h"

namespace pelto::d3d9 {

// The largest buffer made; larger requests fail as out of video memory.
constexpr UINT kMaxBufferBytes = 512u << 20;

// Checks what CreateVertexBuffer and CreateIndexBuffer check alike.
HRESULT CheckBufferRequest(UINT length, DWORD usage, D3DPOOL pool);

template <typename Derived, typename Interface>
class DeviceBuffer : public ComObject<Derived, Interface> {
 public:
  HRESULT GetDevice(IDirect3DDevice9** device) override {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
  }
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override {
    return storage_.Lock(offset, size, data, flags);
  }
  HRESULT Unlock() override { return storage_.Unlock(); }

  IDirect3DDevice9* device() const { return device_; }
  BufferStorage& storage() { return storage_; }
  const BufferStorage& storage() const { return storage_; }
  DWORD usage() const { return usage_; }
  D3DPOOL pool() const { return pool_; }

  // The device's own hold on the buffer, one for each place it is set.
  void Bind() { ++binds_; }
  void Unbind() {
    if (binds_ > 0 && --binds_ == 0 && this->ref_count() == 0) delete static_cast<Derived*>(this);
  }

 protected:
  DeviceBuffer(IDirect3DDevice9* device, std::shared_ptr<gl::GlContext> context,
               std::vector<std::uint8_t> bytes, DWORD usage, D3DPOOL pool)
      : device_(device),
        storage_(std::move(context), std::move(bytes), (usage & D3DUSAGE_DYNAMIC) != 0),
        usage_(usage),
        pool_(pool) {
    device_->AddRef();
  }
  ~DeviceBuffer() = default;

 private:
  friend ComObject<Derived, Interface>;
  void Revived() { device_->AddRef(); }
  void LastReleased() {
    IDirect3DDevice9* device = device_;
    if (binds_ == 0) delete static_cast<Derived*>(this);
    // May end the device, whose last act unbinds (and so ends) this buffer.
    device->Release();
  }

  IDirect3DDevice9* device_;
  BufferStorage storage_;
  DWORD usage_;
  D3DPOOL pool_;
  ULONG binds_ = 0;
};

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_DEVICE_BUFFER_H_
