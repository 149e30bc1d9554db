/*
 * Creates vertex buffers and answers the queries specific to them. Create checks the arguments,
 * allocates zeroed storage and then builds the object, so a failure at one step leaves the
 * caller's pointer null. The FVF code serves as a minimum-size check here and is then kept for
 * GetDesc to report.
 */
#include "d3d9/vertex_buffer.h"

#include <string>
#include <utility>

#include "d3d9/fvf_layout.h"

namespace pelto::d3d9 {

HRESULT VertexBuffer::Create(IDirect3DDevice9* device, std::shared_ptr<gl::GlContext> context,
                             UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** out) {
  if (out == nullptr) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (const HRESULT hr = CheckBufferRequest(length, usage, pool); FAILED(hr)) return hr;
  // A buffer of a format must hold one vertex of it. Formats the device
  // cannot draw are still stored: only a draw refuses them.
  FvfLayout layout;
  std::string why;
  // ParseFvf must succeed before layout.size is read. A position-only D3DFVF_XYZ vertex takes 12
  // bytes, so a length of 11 is refused and 12 accepted.
  if (fvf != 0 && ParseFvf(fvf, &layout, &why) && length < layout.size) return D3DERR_INVALIDCALL;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.assign(length, 0);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // With nothrow, a failed object allocation also becomes an HRESULT instead of an exception.
  auto* buffer = new (std::nothrow)
      VertexBuffer(device, std::move(context), std::move(bytes), usage, pool, fvf);
  if (buffer == nullptr) return E_OUTOFMEMORY;
  *out = buffer;
  return D3D_OK;
}

HRESULT VertexBuffer::QueryInterface(REFIID riid, void** object) {
  return QueryAmong(riid, object, {&IID_IDirect3DResource9, &IID_IDirect3DVertexBuffer9});
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  *desc = D3DVERTEXBUFFER_DESC{};
  desc->Format = D3DFMT_VERTEXDATA;
  desc->Type = D3DRTYPE_VERTEXBUFFER;
  desc->Usage = usage();
  desc->Pool = pool();
  desc->Size = storage().size();
  desc->FVF = fvf_;
  return D3D_OK;
}

}  // namespace pelto::d3d9
