// An index buffer of the device (CreateIndexBuffer): 16- or 32-bit indices,
// pools DEFAULT, MANAGED and SYSTEMMEM, usage WRITEONLY and DYNAMIC. It
// answers which vertices a run of its indices names, so that a draw is
// checked against its vertex buffer before GL reads anything.
#ifndef PELTO_PLATFORM_D3D9_INDEX_BUFFER_H_
#define PELTO_PLATFORM_D3D9_INDEX_BUFFER_H_

#include <array>
#include <cstdint>
#include <vector>

#include "d3d9/device_buffer.h"

namespace pelto::d3d9 {

// The smallest and largest of `count` indices of `index_size` bytes at `data`.
struct IndexRange {
  UINT min = 0;
  UINT max = 0;
};
IndexRange ScanIndices(const void* data, UINT count, UINT index_size);

// The `count` indices of `index_size` bytes at `data`, each plus `base`, as
// 32-bit indices: for a draw that cannot have a base vertex, or whose 16-bit
// index 0xFFFF WebGL 2 would read as a primitive restart. Every sum must lie
// in 0..0xFFFFFFFE (the caller has checked the range).
std::vector<std::uint32_t> WidenedIndices(const void* data, UINT count, UINT index_size,
                                          std::int64_t base);

class IndexBuffer final : public DeviceBuffer<IndexBuffer, IDirect3DIndexBuffer9> {
 public:
  // Checks the arguments as CreateIndexBuffer does and makes the buffer.
  static HRESULT Create(IDirect3DDevice9* device, std::shared_ptr<gl::GlContext> context,
                        UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DIndexBuffer9** out);

  HRESULT QueryInterface(REFIID riid, void** object) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
  HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

  UINT index_size() const { return format_ == D3DFMT_INDEX32 ? 4 : 2; }
  UINT index_count() const { return storage().size() / index_size(); }
  // The range of indices first..first+count-1, which must lie in the buffer.
  // The last few asked for are remembered until the next lock that may write.
  IndexRange Range(UINT first, UINT count);

 private:
  IndexBuffer(IDirect3DDevice9* device, std::shared_ptr<gl::GlContext> context,
              std::vector<std::uint8_t> bytes, DWORD usage, D3DPOOL pool, D3DFORMAT format)
      : DeviceBuffer(device, std::move(context), std::move(bytes), usage, pool), format_(format) {}
  ~IndexBuffer() = default;
  friend DeviceBuffer;
  friend ComObject;

  struct Remembered {
    UINT first = 0;
    UINT count = 0;  // 0: nothing remembered here
    IndexRange range;
  };

  D3DFORMAT format_;
  std::array<Remembered, 32> ranges_{};
  std::size_t next_range_ = 0;  // the slot the next new range takes
  std::uint64_t ranges_version_ = 0;
};

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_INDEX_BUFFER_H_
