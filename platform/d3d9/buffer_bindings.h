// The device's vertex and index buffer bindings (SetStreamSource,
// SetIndices) and the GL vertex arrays that draw from them. A vertex array
// is kept for each recent way of reading a buffer (buffer, format, stride,
// start) with its index buffer, so that draws which change only textures,
// states and transforms between them bind one and send no attribute calls.
#ifndef PELTO_PLATFORM_D3D9_BUFFER_BINDINGS_H_
#define PELTO_PLATFORM_D3D9_BUFFER_BINDINGS_H_

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <memory>

#include "d3d9/fvf_layout.h"
#include "d3d9/index_buffer.h"
#include "d3d9/vertex_buffer.h"
#include "gl/gl_context.h"

namespace pelto::d3d9 {

class BufferBindings {
 public:
  // Streams a device takes (D3DCAPS9::MaxStreams of common hardware).
  static constexpr UINT kStreamCount = 16;

  struct Stream {
    VertexBuffer* buffer = nullptr;
    UINT offset = 0;  // bytes
    UINT stride = 0;
  };

  explicit BufferBindings(std::shared_ptr<gl::GlContext> context);
  ~BufferBindings();  // lets go of the bound buffers; deletes its GL objects
  BufferBindings(const BufferBindings&) = delete;
  BufferBindings& operator=(const BufferBindings&) = delete;

  // `number` must be below kStreamCount.
  void SetStream(UINT number, VertexBuffer* buffer, UINT offset, UINT stride);
  const Stream& stream(UINT number) const { return streams_[number]; }
  void SetIndices(IndexBuffer* buffer);
  IndexBuffer* indices() const { return indices_; }

  // Binds a vertex array that reads `vertices` from byte `start`, laid out
  // as `layout` with `stride` (every texture coordinate set at its own
  // attribute), and has `indices` (when not null) as its elements; both buffers are brought
  // up to date in GL first. The context must be current.
  void BindArrays(VertexBuffer* vertices, std::size_t start, DWORD fvf, UINT stride,
                  const FvfLayout& layout, IndexBuffer* indices);

  // Sends `bytes` of indices from the caller's memory as the elements of
  // the vertex array bound now, in storage of their own each time.
  void StreamIndices(const void* data, std::size_t bytes);

 private:
  struct Arrays {
    GLuint vertex_array = 0;
    std::uint64_t vertices = 0;  // the buffers' serials; 0 none
    std::uint64_t indices = 0;
    DWORD fvf = 0;
    UINT stride = 0;
    std::size_t start = 0;
    std::uint64_t last_used = 0;
  };

  std::shared_ptr<gl::GlContext> context_;
  std::array<Stream, kStreamCount> streams_{};
  IndexBuffer* indices_ = nullptr;
  std::array<Arrays, 16> arrays_{};
  Arrays* last_bound_ = nullptr;  // the one BindArrays bound last
  std::uint64_t clock_ = 0;
  GLuint streamed_indices_ = 0;
};

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_BUFFER_BINDINGS_H_
