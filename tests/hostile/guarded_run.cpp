/*
 * Forks a child that sets up its environment and user and then becomes the viewer, while the
 * parent polls it, kills it past the deadline and collects its exit code, peak memory, stderr and
 * screenshot. The last two come back as files in the run directory, which must exist before the
 * run.
 */
#include "tests/hostile/guarded_run.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

namespace pelto::test {

namespace fs = std::filesystem;

namespace {

double Now() {
  timespec ts{};
  // A monotonic clock keeps the deadline unaffected by changes to the system time.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

[[noreturn]] void ExecViewer(const fs::path& dir, const fs::path& shot, const fs::path& err,
                             const std::vector<std::pair<std::string, std::string>>& env) {
  // _exit skips the exit handlers and stdio buffers inherited from the test process. Setup
  // failures end with 125 or 126, a failed exec with 127.
  if (chdir(dir.c_str()) != 0) _exit(126);
  for (const char* name :
       {"PELTO_VIDEO", "PELTO_FRAMES", "PELTO_KEYS", "PELTO_TIME", "PELTO_SCREENSHOT",
        "PELTO_PRESENT", "PELTO_STATS", "DISPLAY", "WAYLAND_DISPLAY"})
    unsetenv(name);
  setenv("PELTO_VIDEO", "headless", 1);
  setenv("PELTO_SCREENSHOT", shot.c_str(), 1);
  setenv("HOME", dir.c_str(), 1);  // the driver's caches, if any, stay in the run's directory
  // Applied last, so a caller's setting replaces the defaults above.
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  if (std::freopen(err.c_str(), "w", stderr) == nullptr) _exit(126);
  if (geteuid() == 0) {
    // setuid from root changes every user id, so the exec'd viewer runs with
    // no way back and the file modes the test set really apply.
    if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 ||
        setuid(kUnprivilegedId) != 0) {
      std::fprintf(stderr, "guarded run: cannot drop to user %u\n", kUnprivilegedId);
      _exit(125);
    }
  }
  execl(PELTO_BINARY, PELTO_BINARY, static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

fs::path MakeOpenRunDirectory(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("pelto-hostile-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Set explicitly because the umask limits the modes of new directories; the child must be able
  // to pass through the parent too.
  fs::permissions(dir.parent_path(), fs::perms::all);
  fs::permissions(dir, fs::perms::all);
  return dir;
}

void RemoveRunDirectory(const fs::path& dir) {
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::remove(dir.parent_path(), ignored);  // fails while other runs' directories remain
}

GuardedResult RunViewerGuarded(const fs::path& dir,
                               const std::vector<std::pair<std::string, std::string>>& env,
                               double timeout_seconds) {
  GuardedResult result;
  const fs::path shot = dir / "shot.png";
  const fs::path err = dir / "stderr.txt";
  // An old screenshot would otherwise be taken for this run's.
  fs::remove(shot);

  const pid_t pid = fork();
  if (pid == 0) ExecViewer(dir, shot, err, env);
  if (pid < 0) return result;

  int status = 0;
  rusage usage{};
  const double deadline = Now() + timeout_seconds;
  while (true) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (done < 0) return result;
    if (Now() > deadline && !result.timed_out) {
      result.timed_out = true;
      // The loop goes on until the killed child is reaped, which also fills in its memory usage;
      // the exit code then becomes 128 + 9 = 137.
      kill(pid, SIGKILL);
    }
    usleep(10 * 1000);
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peak_rss_kib = usage.ru_maxrss;
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  result.stderr_text = text.str();
  if (std::optional<RgbImage> image = ReadScreenshotPng(shot.string())) {
    result.image = std::move(*image);
  }
  return result;
}

}  // namespace pelto::test
