/*
 * Keeps the vertex and index buffers set on a device and turns a draw's vertex source into a GL
 * vertex array, taken from a small cache. BindArrays looks the source up by buffer serial, format,
 * stride and start, uploads stale bytes, and on a miss rebuilds the least recently used entry.
 * StreamIndices replaces the elements of the vertex array bound at that moment, so it has to
 * follow BindArrays.
 */
#include "d3d9/buffer_bindings.h"

#include <utility>

#include "d3d9/vertex_stream.h"

namespace pelto::d3d9 {

BufferBindings::BufferBindings(std::shared_ptr<gl::GlContext> context)
    : context_(std::move(context)) {}

BufferBindings::~BufferBindings() {
  // Done before the context check, so the buffers are unbound even when the context cannot be made
  // current.
  for (UINT i = 0; i < kStreamCount; ++i) SetStream(i, nullptr, 0, 0);
  SetIndices(nullptr);
  if (!context_->MakeCurrent()) return;
  context_->cache().BindVertexArray(0);
  for (Arrays& arrays : arrays_) {
    if (arrays.vertex_array != 0) GL_CALL(glDeleteVertexArrays(1, &arrays.vertex_array));
  }
  if (streamed_indices_ != 0) GL_CALL(glDeleteBuffers(1, &streamed_indices_));
}

void BufferBindings::SetStream(UINT number, VertexBuffer* buffer, UINT offset, UINT stride) {
  Stream& stream = streams_[number];
  if (buffer != nullptr) buffer->Bind();
  VertexBuffer* previous = stream.buffer;
  stream = {buffer, offset, stride};
  if (previous != nullptr) previous->Unbind();  // after the new binding: it may be the same
}

void BufferBindings::SetIndices(IndexBuffer* buffer) {
  if (buffer != nullptr) buffer->Bind();
  IndexBuffer* previous = indices_;
  indices_ = buffer;
  if (previous != nullptr) previous->Unbind();
}

void BufferBindings::BindArrays(VertexBuffer* vertices, std::size_t start, DWORD fvf, UINT stride,
                                const FvfLayout& layout, IndexBuffer* indices) {
  gl::GlStateCache& cache = context_->cache();
  // The first call makes this 1, so an entry never used (last_used 0) is older than any used one
  // and is filled first.
  ++clock_;
  BufferStorage& vertex_storage = vertices->storage();
  const std::uint64_t vertex_serial = vertex_storage.serial();
  Arrays* chosen = nullptr;
  for (Arrays& arrays : arrays_) {
    if (arrays.vertex_array != 0 && arrays.vertices == vertex_serial && arrays.fvf == fvf &&
        arrays.stride == stride && arrays.start == start) {
      chosen = &arrays;
      break;
    }
  }
  // A miss binds the buffer even when its bytes are current, because GL attribute pointers record
  // whichever array buffer is bound when they are set.
  if (vertex_storage.stale() || chosen == nullptr) {
    cache.BindArrayBuffer(vertex_storage.name());
    if (vertex_storage.stale()) vertex_storage.Upload(GL_ARRAY_BUFFER);
  }
  if (chosen == nullptr) {
    chosen = &arrays_[0];
    for (Arrays& arrays : arrays_) {
      if (arrays.last_used < chosen->last_used) chosen = &arrays;
    }
    if (chosen->vertex_array == 0) GL_CALL(glGenVertexArrays(1, &chosen->vertex_array));
    cache.BindVertexArray(chosen->vertex_array);
    PointVertexAttributes(layout, stride, start);
    *chosen = {chosen->vertex_array, vertex_serial, 0, fvf, stride, start, 0};
  } else {
    cache.BindVertexArray(chosen->vertex_array);
  }
  chosen->last_used = clock_;
  last_bound_ = chosen;
  if (indices == nullptr) return;
  // The element binding belongs to the vertex array bound now.
  BufferStorage& index_storage = indices->storage();
  // A rebuilt entry starts with indices 0, which no serial equals, so a reused vertex array cannot
  // keep its former element buffer.
  if (chosen->indices != index_storage.serial()) {
    GL_CALL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_storage.name()));
    chosen->indices = index_storage.serial();
  }
  // The element buffer is bound by now, either just above or by the vertex array, which remembers
  // it.
  if (index_storage.stale()) index_storage.Upload(GL_ELEMENT_ARRAY_BUFFER);
}

void BufferBindings::StreamIndices(const void* data, std::size_t bytes) {
  if (streamed_indices_ == 0) GL_CALL(glGenBuffers(1, &streamed_indices_));
  GL_CALL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamed_indices_));
  GL_CALL(
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW));
  // When the array bound now is one of these, its elements are these now.
  if (last_bound_ != nullptr) last_bound_->indices = 0;
}

}  // namespace pelto::d3d9
