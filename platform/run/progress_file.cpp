#include "run/progress_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text/printable_text.h"

namespace pelto::platform {
namespace {

int progress_fd = -1;

}  // namespace

bool OpenProgressFile(const Settings& settings, std::string* error) {
  if (!settings.progress) return true;
  const std::string& path = *settings.progress;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    // The shape of the settings' own complaints, this one's value included.
    *error = "pelto: PELTO_PROGRESS=\"" + PrintableText(path) +
             "\" is not usable: cannot create it (" + std::strerror(errno) + ")";
    return false;
  }
  progress_fd = fd;
  ReportProgress(0);
  return true;
}

void ReportProgress(long presents) {
  if (progress_fd < 0) return;
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%ld\n", presents);
  // One write at offset 0; a reader that must not take a line half-written
  // reads until two reads agree.
  [[maybe_unused]] const ssize_t written =
      pwrite(progress_fd, line, static_cast<std::size_t>(length), 0);
}

}  // namespace pelto::platform
