#include "d3d9/vertex_stream.h"

#include <cstring>

#include "d3d9/ffp_pipeline.h"
#include "gl/gl_dialect.h"

namespace pelto::d3d9 {
namespace {

const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

VertexStream::VertexStream(gl::GlStateCache* cache) : cache_(cache) {}

VertexStream::~VertexStream() {
  for (Slot& slot : slots_) {
    if (slot.vertex_array != 0) GL_CALL(glDeleteVertexArrays(1, &slot.vertex_array));
    if (slot.buffer != 0) GL_CALL(glDeleteBuffers(1, &slot.buffer));
  }
}

void VertexStream::Bind(const void* data, std::size_t bytes, DWORD fvf, UINT stride,
                        const FvfLayout& layout) {
  ++clock_;
  Slot* chosen = nullptr;
  for (Slot& slot : slots_) {
    if (slot.buffer != 0 && slot.bytes.size() == bytes &&
        std::memcmp(slot.bytes.data(), data, bytes) == 0) {
      chosen = &slot;
      break;
    }
  }
  if (chosen == nullptr) {
    chosen = &slots_[0];
    for (Slot& slot : slots_) {
      if (slot.last_used < chosen->last_used) chosen = &slot;
    }
    if (chosen->buffer == 0) {
      GL_CALL(glGenBuffers(1, &chosen->buffer));
      GL_CALL(glGenVertexArrays(1, &chosen->vertex_array));
    }
    chosen->bytes.assign(static_cast<const std::uint8_t*>(data),
                         static_cast<const std::uint8_t*>(data) + bytes);
    cache_->BindArrayBuffer(chosen->buffer);
    GL_CALL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW));
    ++uploads_;
  }
  chosen->last_used = clock_;
  cache_->BindVertexArray(chosen->vertex_array);
  if (!chosen->has_layout || chosen->fvf != fvf || chosen->stride != stride) {
    SetLayout(*chosen, layout, stride);
    chosen->has_layout = true;
    chosen->fvf = fvf;
    chosen->stride = stride;
  }
}

void VertexStream::SetLayout(Slot& slot, const FvfLayout& layout, UINT stride) {
  cache_->BindArrayBuffer(slot.buffer);
  PointVertexAttributes(layout, stride, 0);
}

void PointVertexAttributes(const FvfLayout& layout, UINT stride, std::size_t start) {
  const auto gl_stride = static_cast<GLsizei>(stride);
  auto point = [&](GLuint location, int offset, GLint size, GLenum type, bool normalized) {
    if (offset < 0) {
      GL_CALL(glDisableVertexAttribArray(location));
      return;
    }
    GL_CALL(glEnableVertexAttribArray(location));
    GL_CALL(glVertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, gl_stride,
                                  Offset(start + static_cast<std::size_t>(offset))));
  };
  for (const AttributeInfo& a : kAttributes) {
    const int offset = AttributeOffset(layout, a.id);
    switch (a.format) {
      case AttributeFormat::kPosition:
        // A three-float position reads with w = 1.
        point(Location(a.id), offset, layout.pretransformed ? 4 : 3, GL_FLOAT, false);
        break;
      case AttributeFormat::kFloat3:
        point(Location(a.id), offset, 3, GL_FLOAT, false);
        break;
      case AttributeFormat::kColor:
        // D3DCOLOR is 0xAARRGGBB: in memory B, G, R, A. Without a BGRA
        // size the bytes arrive in memory order and the shader swaps them.
        point(Location(a.id), offset, gl::kDialect.color_attribute_size, GL_UNSIGNED_BYTE, true);
        break;
      case AttributeFormat::kTexcoord: {
        const UINT set = Location(a.id) - Location(Attribute::kTexcoord0);
        const GLint floats = offset >= 0 ? layout.texcoord_dims[set] : 2;
        point(Location(a.id), offset, floats, GL_FLOAT, false);
        break;
      }
    }
  }
}

}  // namespace pelto::d3d9
