#include "d3d9/index_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pelto::d3d9 {
namespace {

template <typename Index>
IndexRange ScanAs(const void* data, UINT count) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  IndexRange range{~0u, 0u};
  for (UINT i = 0; i < count; ++i) {
    Index index;
    std::memcpy(&index, bytes + static_cast<std::size_t>(i) * sizeof(Index), sizeof(Index));
    range.min = std::min<UINT>(range.min, index);
    range.max = std::max<UINT>(range.max, index);
  }
  return range;
}

}  // namespace

IndexRange ScanIndices(const void* data, UINT count, UINT index_size) {
  if (count == 0) return {};
  return index_size == 4 ? ScanAs<std::uint32_t>(data, count) : ScanAs<std::uint16_t>(data, count);
}

std::vector<std::uint32_t> WidenedIndices(const void* data, UINT count, UINT index_size,
                                          std::int64_t base) {
  std::vector<std::uint32_t> widened(count);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (UINT i = 0; i < count; ++i) {
    std::uint32_t index = 0;
    if (index_size == 4) {
      std::memcpy(&index, bytes + static_cast<std::size_t>(i) * 4, 4);
    } else {
      std::uint16_t narrow = 0;
      std::memcpy(&narrow, bytes + static_cast<std::size_t>(i) * 2, 2);
      index = narrow;
    }
    widened[i] = static_cast<std::uint32_t>(index + base);
  }
  return widened;
}

HRESULT IndexBuffer::Create(IDirect3DDevice9* device, std::shared_ptr<gl::GlContext> context,
                            UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer9** out) {
  if (out == nullptr) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
  if (const HRESULT hr = CheckBufferRequest(length, usage, pool); FAILED(hr)) return hr;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.assign(length, 0);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  auto* buffer = new (std::nothrow)
      IndexBuffer(device, std::move(context), std::move(bytes), usage, pool, format);
  if (buffer == nullptr) return E_OUTOFMEMORY;
  *out = buffer;
  return D3D_OK;
}

HRESULT IndexBuffer::QueryInterface(REFIID riid, void** object) {
  return QueryAmong(riid, object, {&IID_IDirect3DResource9, &IID_IDirect3DIndexBuffer9});
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  *desc = D3DINDEXBUFFER_DESC{};
  desc->Format = format_;
  desc->Type = D3DRTYPE_INDEXBUFFER;
  desc->Usage = usage();
  desc->Pool = pool();
  desc->Size = storage().size();
  return D3D_OK;
}

IndexRange IndexBuffer::Range(UINT first, UINT count) {
  if (ranges_version_ != storage().version()) {
    ranges_.fill({});
    ranges_version_ = storage().version();
  }
  for (const Remembered& remembered : ranges_) {
    if (remembered.count == count && remembered.first == first) return remembered.range;
  }
  const IndexRange range = ScanIndices(
      storage().bytes() + static_cast<std::size_t>(first) * index_size(), count, index_size());
  ranges_[next_range_] = {first, count, range};
  next_range_ = (next_range_ + 1) % ranges_.size();
  return range;
}

}  // namespace pelto::d3d9
