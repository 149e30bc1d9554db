#include "run/screenshot_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "text/decimal_text.h"
#include "settings/screenshot_path.h"

namespace pelto::platform {
namespace {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Why the directory cannot take the file, or "" when it can.
std::string DirectoryProblem(const std::string& dir) {
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0) {
    if (errno == ENOENT) return "directory " + dir + " does not exist";
    return "cannot reach directory " + dir + " (" + std::strerror(errno) + ")";
  }
  if (!S_ISDIR(info.st_mode)) return dir + " is not a directory";
  // Writing a file there needs write and search permission on the directory.
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    return "directory " + dir + " is not writable (" + std::strerror(errno) + ")";
  }
  // Permissions do not tell everything (root passes them, /proc takes no
  // files whoever asks): a file is made there, under a name no one else
  // holds, and removed at once.
  std::string probe = dir + "/.pelto-screenshot-check-XXXXXX";
  const int fd = mkstemp(probe.data());
  if (fd < 0) return "cannot make a file in directory " + dir + " (" + std::strerror(errno) + ")";
  close(fd);
  unlink(probe.c_str());
  return "";
}

// Why the file itself cannot be written, or "" when it can.
std::string FileProblem(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return path + " is a directory";
  return "";
}

// Why the longest file name the run can make is too long for the file
// system that holds `dir`, or "". A numbered path is measured at the
// widest frame number the run can reach: that of PELTO_FRAMES, else the
// frame counter's largest. PATH_MAX counts the terminating null.
std::string LengthProblem(const Settings& settings, const std::string& dir) {
  const ScreenshotPattern& pattern = *settings.screenshot;
  const long last_frame = settings.frames.value_or(std::numeric_limits<long>::max());
  const std::string path = ScreenshotPathForFrame(pattern, last_frame);
  const auto too_long = [&](const std::string& what, std::size_t length, long most) {
    const std::string subject =
        !pattern.numbered ? "its " + what + " is"
                          : std::string(settings.frames ? "" : "with no PELTO_FRAMES, ") + "the " +
                                what + " for frame " + DecimalText(last_frame) + " would be";
    return subject + " " + DecimalText(static_cast<long>(length)) + " bytes long, more than the " +
           DecimalText(most) + " the file system takes";
  };
  // pathconf gives -1 where the file system sets no limit.
  const long name_max = pathconf(dir.c_str(), _PC_NAME_MAX);
  for (std::size_t start = 0; name_max > 0 && start < path.size();) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    if (end - start > static_cast<std::size_t>(name_max)) {
      return too_long(end == path.size() ? "file name" : "directory name", end - start, name_max);
    }
    start = end + 1;
  }
  const long path_max = pathconf(dir.c_str(), _PC_PATH_MAX);
  if (path_max > 0 && path.size() >= static_cast<std::size_t>(path_max)) {
    return too_long("path", path.size(), path_max - 1);
  }
  return "";
}

}  // namespace

bool CheckScreenshotDirectory(const Settings& settings, std::string* error) {
  if (!settings.screenshot) return true;
  const std::string first_file = ScreenshotPathForFrame(*settings.screenshot, 1);
  // The file first: the directory's check ends by making and removing a
  // file, the last thing the start-up check does there.
  std::string problem = FileProblem(first_file);
  if (problem.empty()) problem = DirectoryProblem(DirectoryOf(first_file));
  // Names the file system would refuse only show when the file is written:
  // at exit, or at the frame whose number makes the name too long.
  if (problem.empty()) problem = LengthProblem(settings, DirectoryOf(first_file));
  if (problem.empty()) return true;
  // The same shape as the settings' own complaints, kept on one line
  // whatever the path holds.
  std::string line =
      "pelto: PELTO_SCREENSHOT=\"" + settings.screenshot->path + "\" is not usable: " + problem;
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  *error = line;
  return false;
}

}  // namespace pelto::platform
