// Runs the built viewer headless in a prepared directory, as an unprivileged
// user when the test runs as root (so file permissions apply to it), and
// measures the child's peak resident memory.
#ifndef PELTO_TESTS_HOSTILE_GUARDED_RUN_H_
#define PELTO_TESTS_HOSTILE_GUARDED_RUN_H_

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/whole_viewer/viewer_run.h"

namespace pelto::test {

// The user a root test drops to: "nobody" on Debian.
inline constexpr unsigned kUnprivilegedId = 65534;

struct GuardedResult {
  int exit_code = -1;  // 128 + signal when killed
  bool timed_out = false;
  long peak_rss_kib = 0;  // the child's ru_maxrss
  std::string stderr_text;
  RgbImage image;  // the screenshot of the last frame, when written
};

// A fresh directory, writable by everyone so the unprivileged child can write
// its screenshot there.
std::filesystem::path MakeOpenRunDirectory(const std::string& name);

// Removes a run's directory, and the process's folder of them once empty.
void RemoveRunDirectory(const std::filesystem::path& dir);

// Runs the viewer in `dir` with PELTO_VIDEO=headless, the given settings and
// a screenshot; kills it after `timeout_seconds`.
GuardedResult RunViewerGuarded(const std::filesystem::path& dir,
                               const std::vector<std::pair<std::string, std::string>>& env,
                               double timeout_seconds = 60);

}  // namespace pelto::test

#endif  // PELTO_TESTS_HOSTILE_GUARDED_RUN_H_
