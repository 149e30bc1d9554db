#include "runtime/screenshot_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

}  // namespace

bool CheckScreenshotDirectory(const Settings& settings, std::string* error) {
  if (!settings.screenshot) return true;
  const std::string first_file = ScreenshotPathForFrame(*settings.screenshot, 1);
  // The file first: the directory's check ends by making and removing a
  // file, the last thing the start-up check does there.
  std::string problem = FileProblem(first_file);
  if (problem.empty()) problem = DirectoryProblem(DirectoryOf(first_file));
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
