// The bytes of a vertex or index buffer: a system-memory copy that Lock
// hands out, and the GL buffer drawn from, brought up to date when a draw
// next needs it. A static buffer goes up once and again only where a later
// lock wrote; a dynamic buffer locked with D3DLOCK_DISCARD gets new GL
// storage (the old stays with the draws still reading it) instead of making
// the CPU wait for them.
#ifndef PELTO_PLATFORM_D3D9_BUFFER_STORAGE_H_
#define PELTO_PLATFORM_D3D9_BUFFER_STORAGE_H_

#include <d3d9.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gl/gl_api.h"
#include "gl/gl_context.h"

namespace pelto::d3d9 {

class BufferStorage {
 public:
  BufferStorage(std::shared_ptr<gl::GlContext> context, std::vector<std::uint8_t> bytes,
                bool dynamic);
  ~BufferStorage();  // makes the context current to delete the GL buffer
  BufferStorage(const BufferStorage&) = delete;
  BufferStorage& operator=(const BufferStorage&) = delete;

  // Lock and Unlock as Direct3D's buffers have them: a size of 0 reaches to
  // the end, a range past the end is refused, and locks nest (each needs
  // its unlock). DISCARD and NOOVERWRITE count only on dynamic buffers.
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
  HRESULT Unlock();

  bool locked() const { return locks_ > 0; }
  UINT size() const { return static_cast<UINT>(bytes_.size()); }
  const std::uint8_t* bytes() const { return bytes_.data(); }
  // Changes at every lock that may write, so views of the bytes (an index
  // buffer's ranges) know when to look again.
  std::uint64_t version() const { return version_; }
  // Never reused, unlike GL names: what the device keys its vertex arrays by.
  std::uint64_t serial() const { return serial_; }

  // The GL buffer, made on first use. The context must be current.
  GLuint name();
  // Whether the GL buffer lags the copy.
  bool stale() const { return !allocated_ || dirty_end_ > dirty_begin_; }
  // Brings the GL buffer up to date; it must be bound to `target`.
  void Upload(GLenum target);

  // GL uploads and orphanings so far (for tests of when data goes up).
  std::uint64_t uploads() const { return uploads_; }
  std::uint64_t orphans() const { return orphans_; }

 private:
  std::shared_ptr<gl::GlContext> context_;
  std::vector<std::uint8_t> bytes_;
  bool dynamic_;
  std::uint64_t serial_;
  GLuint name_ = 0;
  bool allocated_ = false;  // the GL buffer has storage of the copy's size
  UINT locks_ = 0;
  UINT dirty_begin_ = 0;  // the bytes written since the last upload
  UINT dirty_end_ = 0;
  bool discarded_ = false;  // a DISCARD lock since the last upload
  std::uint64_t version_ = 0;
  std::uint64_t uploads_ = 0;
  std::uint64_t orphans_ = 0;
};

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_BUFFER_STORAGE_H_
