#include "d3dx9/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pelto::d3dx {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

ReadFileStatus ReadWholeFile(const char* path, std::size_t max_bytes,
                             std::vector<std::uint8_t>* contents) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  FileDescriptor file(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) {
    return ReadFileStatus::kUnreadable;
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return ReadFileStatus::kUnreadable;
  }
  if (static_cast<std::uint64_t>(info.st_size) > max_bytes) {
    return ReadFileStatus::kTooLarge;
  }

  // Read to the end rather than trusting st_size: the file may change meanwhile.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t used = 0;
  while (true) {
    if (used == bytes.size()) {
      if (used > max_bytes) {
        return ReadFileStatus::kTooLarge;
      }
      bytes.resize(std::min(bytes.size() * 2, max_bytes + 1));
    }
    const ssize_t got = read(file.get(), bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return ReadFileStatus::kUnreadable;
    }
    if (got == 0) {
      break;
    }
    used += static_cast<std::size_t>(got);
  }
  if (used > max_bytes) {
    return ReadFileStatus::kTooLarge;
  }
  if (used == 0) {
    return ReadFileStatus::kEmpty;
  }
  bytes.resize(used);
  *contents = std::move(bytes);
  return ReadFileStatus::kOk;
}

}  // namespace pelto::d3dx
