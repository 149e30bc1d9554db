// Preloaded into the viewer: each fork() the process makes is written to
// the file FORK_REPORT names, with the number of threads the process had at
// that moment, then done. A child forked while other threads run can hang
// before it execs, on a lock one of them held.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int ThreadCount() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(tasks);
  return count;
}

}  // namespace

extern "C" pid_t fork() {
  if (const char* report = std::getenv("FORK_REPORT")) {
    const int fd = open(report, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
      char line[64];
      const int n = std::snprintf(line, sizeof line, "fork threads=%d\n", ThreadCount());
      if (n > 0 && write(fd, line, static_cast<size_t>(n)) < 0) {
        // Nothing to do: the test then finds no line and says so.
      }
      close(fd);
    }
  }
  using ForkFunction = pid_t (*)();
  static const auto real_fork = reinterpret_cast<ForkFunction>(dlsym(RTLD_NEXT, "fork"));
  return real_fork();
}
