// Vertex and index buffers: their creation, the device's bindings of them,
// and the draws that read them. Every draw is checked against the bytes its
// buffers hold before GL reads any: a draw that would read past a buffer's
// end, from an index buffer's indices or from a vertex they name, is refused.
#include <vector>

#include "d3d9/buffer_bindings.h"
#include "d3d9/device.h"
#include "d3d9/primitive_shape.h"
#include "gl/gl_dialect.h"

namespace pelto::d3d9 {
namespace {

GLenum IndexType(UINT index_size) { return index_size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT; }

const void* ByteOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

// Whether vertices first..last of a stream read with `stride` from byte
// `start` lie within `size` bytes (the last one only for its own size).
bool VerticesFit(std::uint64_t start, std::int64_t first, std::int64_t last, UINT stride,
                 UINT vertex_size, UINT size) {
  if (first < 0 || last < first) return false;
  const std::uint64_t end =
      start + static_cast<std::uint64_t>(last) * stride + static_cast<std::uint64_t>(vertex_size);
  return end <= size;
}

// Whether a 16-bit index 0xFFFF is among `range` where the context reads it
// as a primitive restart (WebGL 2), which Direct3D does not have. (A 32-bit
// 0xFFFFFFFF cannot name a vertex of any buffer.)
bool HasRestartIndex(const IndexRange& range, UINT index_size) {
  return gl::kDialect.restart_at_max_index && index_size == 2 && range.max == 0xFFFFu;
}

}  // namespace

BufferBindings& Device::buffers() {
  if (buffers_ == nullptr) buffers_ = std::make_unique<BufferBindings>(context_);
  return *buffers_;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** buffer, HANDLE* shared) {
  if (shared != nullptr) {  // shared resources are a Windows Vista feature we do not have
    if (buffer != nullptr) *buffer = nullptr;
    return D3DERR_INVALIDCALL;
  }
  return VertexBuffer::Create(this, context_, length, usage, fvf, pool, buffer);
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, HANDLE* shared) {
  if (shared != nullptr) {
    if (buffer != nullptr) *buffer = nullptr;
    return D3DERR_INVALIDCALL;
  }
  return IndexBuffer::Create(this, context_, length, usage, format, pool, buffer);
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                UINT stride) {
  if (stream >= BufferBindings::kStreamCount) return D3DERR_INVALIDCALL;
  VertexBuffer* ours = nullptr;
  if (buffer != nullptr) {
    ours = dynamic_cast<VertexBuffer*>(buffer);
    if (ours == nullptr || ours->device() != this) return D3DERR_INVALIDCALL;
  }
  buffers().SetStream(stream, ours, offset, stride);
  return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                                UINT* stride) {
  if (stream >= BufferBindings::kStreamCount || buffer == nullptr || offset == nullptr ||
      stride == nullptr) {
    return D3DERR_INVALIDCALL;
  }
  const BufferBindings::Stream& bound = buffers().stream(stream);
  if (bound.buffer != nullptr) bound.buffer->AddRef();
  *buffer = bound.buffer;
  *offset = bound.offset;
  *stride = bound.stride;
  return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* buffer) {
  IndexBuffer* ours = nullptr;
  if (buffer != nullptr) {
    ours = dynamic_cast<IndexBuffer*>(buffer);
    if (ours == nullptr || ours->device() != this) return D3DERR_INVALIDCALL;
  }
  buffers().SetIndices(ours);
  return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** buffer) {
  if (buffer == nullptr) return D3DERR_INVALIDCALL;
  IndexBuffer* bound = buffers().indices();
  if (bound != nullptr) bound->AddRef();
  *buffer = bound;
  return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex, UINT count) {
  if (!in_scene_) return D3DERR_INVALIDCALL;
  PrimitiveShape shape{};
  if (!Shape(type, &shape) || count == 0 || count > kMaxPrimitiveCount) return D3DERR_INVALIDCALL;
  const FvfLayout* layout = DrawLayout();
  if (layout == nullptr) return D3DERR_INVALIDCALL;
  const BufferBindings::Stream stream = buffers().stream(0);
  if (stream.buffer == nullptr || stream.buffer->storage().locked()) return D3DERR_INVALIDCALL;
  if (stream.stride < layout->size || stream.stride > kMaxStride) return D3DERR_INVALIDCALL;
  const UINT vertex_count = shape.VerticesFor(count);
  const std::int64_t last = static_cast<std::int64_t>(start_vertex) + vertex_count - 1;
  if (!VerticesFit(stream.offset, start_vertex, last, stream.stride, layout->size,
                   stream.buffer->storage().size())) {
    return D3DERR_INVALIDCALL;
  }

  if (DrawsNothing()) return D3D_OK;
  if (const HRESULT hr = PrepareDraw(type, *layout); FAILED(hr)) return hr;
  buffers_->BindArrays(stream.buffer, stream.offset, state_.fvf, stream.stride, *layout, nullptr);
  GL_CALL(glDrawArrays(shape.mode, static_cast<GLint>(start_vertex),
                       static_cast<GLsizei>(vertex_count)));
  return D3D_OK;
}

// MinVertexIndex and NumVertices only hint at the vertices the indices
// name; the indices themselves are what is checked.
HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base_vertex, UINT, UINT,
                                     UINT start_index, UINT count) {
  if (!in_scene_) return D3DERR_INVALIDCALL;
  PrimitiveShape shape{};
  if (!Shape(type, &shape) || count == 0 || count > kMaxPrimitiveCount) return D3DERR_INVALIDCALL;
  const FvfLayout* layout = DrawLayout();
  if (layout == nullptr) return D3DERR_INVALIDCALL;
  const BufferBindings::Stream stream = buffers().stream(0);
  IndexBuffer* indices = buffers().indices();
  if (stream.buffer == nullptr || indices == nullptr || stream.buffer->storage().locked() ||
      indices->storage().locked()) {
    return D3DERR_INVALIDCALL;
  }
  if (stream.stride < layout->size || stream.stride > kMaxStride) return D3DERR_INVALIDCALL;
  const UINT index_count = shape.VerticesFor(count);
  if (start_index > indices->index_count() || index_count > indices->index_count() - start_index) {
    return D3DERR_INVALIDCALL;
  }
  const IndexRange range = indices->Range(start_index, index_count);
  if (!VerticesFit(stream.offset, std::int64_t{base_vertex} + range.min,
                   std::int64_t{base_vertex} + range.max, stream.stride, layout->size,
                   stream.buffer->storage().size())) {
    return D3DERR_INVALIDCALL;
  }

  if (DrawsNothing()) return D3D_OK;
  const UINT index_size = indices->index_size();
  // Where the context has no base vertex (ES 3.0), the stream starts that
  // many vertices on; where that would be before its start, or a 16-bit
  // index 0xFFFF (a restart in WebGL 2) is among them, the indices go up
  // with the base vertex added, as 32-bit indices of their own.
  const std::int64_t start =
      gl::kDialect.base_vertex
          ? std::int64_t{stream.offset}
          : std::int64_t{stream.offset} + std::int64_t{base_vertex} * std::int64_t{stream.stride};
  if (start < 0 || HasRestartIndex(range, index_size)) {
    if (const HRESULT hr = PrepareDraw(type, *layout); FAILED(hr)) return hr;
    buffers_->BindArrays(stream.buffer, stream.offset, state_.fvf, stream.stride, *layout, nullptr);
    const std::vector<std::uint32_t> widened = WidenedIndices(
        indices->storage().bytes() + static_cast<std::size_t>(start_index) * index_size,
        index_count, index_size, base_vertex);
    buffers_->StreamIndices(widened.data(), widened.size() * sizeof(std::uint32_t));
    GL_CALL(
        glDrawElements(shape.mode, static_cast<GLsizei>(index_count), GL_UNSIGNED_INT, nullptr));
    return D3D_OK;
  }
  if (const HRESULT hr = PrepareDraw(type, *layout); FAILED(hr)) return hr;
  buffers_->BindArrays(stream.buffer, static_cast<std::size_t>(start), state_.fvf, stream.stride,
                       *layout, indices);
  const void* first = ByteOffset(static_cast<std::size_t>(start_index) * index_size);
  GL_CALL(glDrawElementsBaseVertex(shape.mode, static_cast<GLsizei>(index_count),
                                   IndexType(index_size), first,
                                   gl::kDialect.base_vertex ? base_vertex : 0));
  return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT min_index, UINT vertex_count,
                                       UINT count, CONST void* indices, D3DFORMAT index_format,
                                       CONST void* vertices, UINT stride) {
  if (!in_scene_) return D3DERR_INVALIDCALL;
  PrimitiveShape shape{};
  if (!Shape(type, &shape) || count == 0 || count > kMaxPrimitiveCount || indices == nullptr ||
      vertices == nullptr || vertex_count == 0) {
    return D3DERR_INVALIDCALL;
  }
  if (index_format != D3DFMT_INDEX16 && index_format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
  const FvfLayout* layout = DrawLayout();
  if (layout == nullptr) return D3DERR_INVALIDCALL;
  if (stride < layout->size || stride > kMaxStride) return D3DERR_INVALIDCALL;
  // The caller's vertices are min_index..min_index + vertex_count - 1: every
  // index must name one of them, since nothing else may be read.
  const UINT index_size = index_format == D3DFMT_INDEX32 ? 4 : 2;
  const UINT index_count = shape.VerticesFor(count);
  const IndexRange range = ScanIndices(indices, index_count, index_size);
  if (range.min < min_index ||
      std::uint64_t{range.max} >= std::uint64_t{min_index} + vertex_count) {
    return D3DERR_INVALIDCALL;
  }

  // Stream 0 and the indices now are the caller's memory, as in Direct3D:
  // their buffers are unset.
  if (buffers_ != nullptr) {
    buffers_->SetStream(0, nullptr, 0, 0);
    buffers_->SetIndices(nullptr);
  }
  if (DrawsNothing()) return D3D_OK;
  if (const HRESULT hr = PrepareDraw(type, *layout); FAILED(hr)) return hr;
  // Only the named vertices go up, so the indices go up less min_index.
  const auto* first_vertex =
      static_cast<const std::uint8_t*>(vertices) + static_cast<std::size_t>(min_index) * stride;
  const std::size_t vertex_bytes =
      static_cast<std::size_t>(vertex_count - 1) * stride + layout->size;
  stream_->Bind(first_vertex, vertex_bytes, state_.fvf, stride, *layout);
  const bool as_given = min_index == 0 && !HasRestartIndex(range, index_size);
  GLenum gl_type = IndexType(index_size);
  if (as_given) {
    buffers().StreamIndices(indices, static_cast<std::size_t>(index_count) * index_size);
  } else {
    const std::vector<std::uint32_t> widened =
        WidenedIndices(indices, index_count, index_size, -std::int64_t{min_index});
    buffers().StreamIndices(widened.data(), widened.size() * sizeof(std::uint32_t));
    gl_type = GL_UNSIGNED_INT;
  }
  GL_CALL(glDrawElements(shape.mode, static_cast<GLsizei>(index_count), gl_type, nullptr));
  return D3D_OK;
}

}  // namespace pelto::d3d9
