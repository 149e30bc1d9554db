// Vertex data drawn from the caller's memory. Each draw copies the bytes it
// needs; a few buffers keep recent copies, so that vertices the caller draws
// again unchanged (the ground, every frame) are not uploaded again. Equality
// is decided by comparing the bytes, never by the pointer, so a caller that
// changes its memory in place is always seen.
#ifndef PELTO_PLATFORM_D3D9_VERTEX_STREAM_H_
#define PELTO_PLATFORM_D3D9_VERTEX_STREAM_H_

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <vector>

#include "d3d9/fvf_layout.h"
#include "gl/gl_state_cache.h"

namespace pelto::d3d9 {

// Points the bound vertex array's attributes into the bound array buffer,
// at vertices laid out as `layout` with `stride` from byte `start`: each
// texture coordinate set the vertex has at its own attribute.
void PointVertexAttributes(const FvfLayout& layout, UINT stride, std::size_t start);

class VertexStream {
 public:
  explicit VertexStream(gl::GlStateCache* cache);
  ~VertexStream();  // the context must be current
  VertexStream(const VertexStream&) = delete;
  VertexStream& operator=(const VertexStream&) = delete;

  // Binds a vertex array holding `bytes` bytes from `data`, laid out as
  // `layout` with `stride`.
  void Bind(const void* data, std::size_t bytes, DWORD fvf, UINT stride, const FvfLayout& layout);

  // Uploads made so far (for tests of the reuse).
  std::uint64_t uploads() const { return uploads_; }

 private:
  struct Slot {
    GLuint buffer = 0;
    GLuint vertex_array = 0;
    std::vector<std::uint8_t> bytes;
    bool has_layout = false;
    DWORD fvf = 0;
    UINT stride = 0;
    std::uint64_t last_used = 0;
  };

  void SetLayout(Slot& slot, const FvfLayout& layout, UINT stride);

  gl::GlStateCache* cache_;
  std::array<Slot, 8> slots_;
  std::uint64_t clock_ = 0;
  std::uint64_t uploads_ = 0;
};

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_VERTEX_STREAM_H_
