/*
 * Holds a buffer's bytes in system memory and copies them to GL lazily. Lock only widens one dirty
 * span and notes a discard; Upload sends the whole copy the first time and just that span
 * afterwards, then clears both marks.
 */
#include "d3d9/buffer_storage.h"

#include <algorithm>
#include <utility>

namespace pelto::d3d9 {
namespace {

// Counts from 1, which leaves 0 free to mean no buffer in the vertex array cache.
std::uint64_t NextSerial() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace

BufferStorage::BufferStorage(std::shared_ptr<gl::GlContext> context,
                             std::vector<std::uint8_t> bytes, bool dynamic)
    : context_(std::move(context)),
      bytes_(std::move(bytes)),
      dynamic_(dynamic),
      serial_(NextSerial()) {}

BufferStorage::~BufferStorage() {
  if (name_ != 0 && context_->MakeCurrent()) {
    // GL unbinds a deleted buffer; the cache is told by binding nothing first.
    context_->cache().BindArrayBuffer(0);
    GL_CALL(glDeleteBuffers(1, &name_));
  }
}

HRESULT BufferStorage::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  if (data == nullptr) return D3DERR_INVALIDCALL;
  *data = nullptr;
  const UINT total = this->size();
  // Subtracting rather than adding avoids unsigned wraparound: with 100 bytes, offset 40 and size
  // 61 fail because 61 exceeds 60.
  if (offset > total || size > total - offset) return D3DERR_INVALIDCALL;
  const UINT end = size == 0 ? total : offset + size;
  if (!(flags & D3DLOCK_READONLY)) {
    // One span covers every pending write: locks of bytes 0 to 16 and 64 to 80 leave 0 to 80 to
    // upload, the untouched middle included.
    if (dirty_end_ > dirty_begin_) {
      dirty_begin_ = std::min(dirty_begin_, offset);
      dirty_end_ = std::max(dirty_end_, end);
    } else {
      dirty_begin_ = offset;
      dirty_end_ = end;
    }
    if (dynamic_ && (flags & D3DLOCK_DISCARD)) discarded_ = true;
    ++version_;
  }
  ++locks_;
  *data = bytes_.data() + offset;
  return D3D_OK;
}

HRESULT BufferStorage::Unlock() {
  if (locks_ == 0) return D3DERR_INVALIDCALL;
  --locks_;
  return D3D_OK;
}

GLuint BufferStorage::name() {
  if (name_ == 0) GL_CALL(glGenBuffers(1, &name_));
  return name_;
}

void BufferStorage::Upload(GLenum target) {
  const auto total = static_cast<GLsizeiptr>(bytes_.size());
  if (!allocated_) {
    GL_CALL(
        glBufferData(target, total, bytes_.data(), dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW));
    allocated_ = true;
    ++uploads_;
  } else if (dirty_end_ > dirty_begin_) {
    if (discarded_) {
      // New storage for the new contents: draws still reading the old keep it.
      GL_CALL(glBufferData(target, total, nullptr, GL_DYNAMIC_DRAW));
      ++orphans_;
    }
    GL_CALL(glBufferSubData(target, static_cast<GLintptr>(dirty_begin_),
                            static_cast<GLsizeiptr>(dirty_end_ - dirty_begin_),
                            bytes_.data() + dirty_begin_));
    ++uploads_;
  }
  // With the span empty, stale() stays false until a later lock that may write.
  dirty_begin_ = dirty_end_ = 0;
  discarded_ = false;
}

}  // namespace pelto::d3d9
