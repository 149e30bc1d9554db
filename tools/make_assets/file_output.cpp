/*
 * Writes a byte buffer to a path with C stdio, and reports success only if the open, the write and
 * the close all succeed.
 */
#include "tools/make_assets/file_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pelto::assets {

bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = "cannot open " + path + " for writing: " + std::strerror(errno);
    return false;
  }
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
  const bool write_ok = written == bytes.size();
  // Saved now because fclose may change errno before the message is built.
  const int write_errno = errno;
  // fclose flushes, so a full disk may only show up here.
  const bool close_ok = std::fclose(file) == 0;
  // The message uses the saved errno when the write itself fell short.
  if (!write_ok || !close_ok) {
    *error = "cannot write " + path + ": " + std::strerror(write_ok ? errno : write_errno);
    return false;
  }
  return true;
}

}  // namespace pelto::assets
