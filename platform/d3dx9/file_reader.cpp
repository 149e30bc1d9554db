#include "d3dx9/file_reader.h"
#include "text/decimal_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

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

ReadFileStatus Fail(ReadFileStatus status, const std::string& reason, std::string* why) {
  if (why != nullptr) {
    *why = reason;
  }
  return status;
}

std::string SystemError(const char* step, int error) {
  return std::string(step) + " (" + std::strerror(error) + ")";
}

std::string TooLarge(std::size_t max_bytes) {
  return "refused: the file is larger than " + pelto::platform::DecimalText(max_bytes >> 20) +
         " MiB";
}

}  // namespace

ReadFileStatus ReadWholeFile(const char* path, std::size_t max_bytes,
                             std::vector<std::uint8_t>* contents, std::string* why) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  FileDescriptor file(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) {
    return Fail(ReadFileStatus::kUnreadable, SystemError("cannot open", errno), why);
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0) {
    return Fail(ReadFileStatus::kUnreadable, SystemError("cannot read", errno), why);
  }
  if (S_ISDIR(info.st_mode)) {
    return Fail(ReadFileStatus::kUnreadable, SystemError("cannot open", EISDIR), why);
  }
  if (!S_ISREG(info.st_mode)) {
    return Fail(ReadFileStatus::kUnreadable, "cannot open (not a regular file)", why);
  }
  if (static_cast<std::uint64_t>(info.st_size) > max_bytes) {
    return Fail(ReadFileStatus::kTooLarge, TooLarge(max_bytes), why);
  }

  // Read to the end rather than trusting st_size: the file may change meanwhile.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t used = 0;
  while (true) {
    if (used == bytes.size()) {
      if (used > max_bytes) {
        return Fail(ReadFileStatus::kTooLarge, TooLarge(max_bytes), why);
      }
      bytes.resize(std::min(bytes.size() * 2, max_bytes + 1));
    }
    const ssize_t got = read(file.get(), bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Fail(ReadFileStatus::kUnreadable, SystemError("cannot read", errno), why);
    }
    if (got == 0) {
      break;
    }
    used += static_cast<std::size_t>(got);
  }
  if (used > max_bytes) {
    return Fail(ReadFileStatus::kTooLarge, TooLarge(max_bytes), why);
  }
  if (used == 0) {
    return Fail(ReadFileStatus::kEmpty, "refused: the file is empty", why);
  }
  bytes.resize(used);
  *contents = std::move(bytes);
  return ReadFileStatus::kOk;
}

}  // namespace pelto::d3dx
