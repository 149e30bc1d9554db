#include "run/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pelto::platform {
namespace {

// What went wrong while encoding: the errno of a failed write, else
// libpng's own message. libpng prints nothing itself: its error and warning
// handlers are ours.
struct EncodeFailure {
  std::FILE* file = nullptr;
  int write_errno = 0;
  char message[128] = {};
};

EncodeFailure& FailureOf(png_structp png) {
  return *static_cast<EncodeFailure*>(png_get_error_ptr(png));
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  EncodeFailure& failure = FailureOf(png);
  std::snprintf(failure.message, sizeof failure.message, "%s", message);
  png_longjmp(png, 1);
}

// Nothing libpng warns about while writing changes the file it writes.
void OnPngWarning(png_structp, png_const_charp) {}

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  EncodeFailure& failure = FailureOf(png);
  if (std::fwrite(data, 1, length, failure.file) != length) {
    failure.write_errno = errno != 0 ? errno : EIO;
    png_error(png, "write failed");
  }
}

void FlushData(png_structp png) {
  EncodeFailure& failure = FailureOf(png);
  if (std::fflush(failure.file) != 0) {
    failure.write_errno = errno != 0 ? errno : EIO;
    png_error(png, "flush failed");
  }
}

// libpng reports errors by longjmp; this function holds no C++ objects with
// destructors, so the jump skips nothing. Returns false on any error, with
// *failure saying what it was.
bool EncodePng(EncodeFailure* failure, const std::uint8_t* rgb, int width, int height) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(failure->message, sizeof failure->message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    std::snprintf(failure->message, sizeof failure->message, "out of memory");
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, nullptr, WriteData, FlushData);
  // Fast settings: zlib's quickest level and one cheap filter for every row
  // encode a frame in a fraction of the default's time, at a somewhat larger
  // file; the pixels are the same.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb + stride * static_cast<std::size_t>(y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates a new file in `dir` to write the screenshot into before it is
// renamed over the real name, and returns its descriptor (or -1 with errno
// set). The file is made with mode 0666 so the kernel gives it the mode any
// new file gets here (the umask, or the directory's default ACL); reading the
// umask would mean setting it, and frame-sequence writers create files on
// several threads at once. The name holds the process id and a count, so
// writers in this process never meet; a name left behind by an earlier
// process is passed over.
int CreateTemporary(const std::string& dir, std::string* temp) {
  static std::atomic<unsigned> count{0};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    *temp = dir + "/.pelto-screenshot-" + std::to_string(getpid()) + "-" +
            std::to_string(count.fetch_add(1, std::memory_order_relaxed));
    const int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool WritePngFile(const std::string& path, const std::vector<std::uint8_t>& rgb, int width,
                  int height, std::string* error) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    *error = "cannot write " + path + ": the frame has no valid size";
    return false;
  }
  std::string temp;
  const int fd = CreateTemporary(DirectoryOf(path), &temp);
  if (fd < 0) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  EncodeFailure failure;
  failure.file = file;
  bool ok = EncodePng(&failure, rgb.data(), width, height);
  // The cause: the failed write's errno (a full disk is ENOSPC), else
  // libpng's message.
  std::string cause;
  if (!ok) {
    cause = failure.write_errno != 0
                ? std::strerror(failure.write_errno)
                : std::string("cannot encode the image (") + failure.message + ")";
  }
  if (ok && std::fflush(file) != 0) {
    ok = false;
    cause = std::strerror(errno);
  }
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    cause = std::strerror(errno);
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    cause = std::strerror(errno);
  }
  if (!ok) {
    unlink(temp.c_str());
    *error = "cannot write " + path + ": " + cause;
    return false;
  }
  return true;
}

}  // namespace pelto::platform
