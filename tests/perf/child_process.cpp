/*
 * Forks and execs programs, then polls or blocks in wait4 to collect their exit status and CPU
 * time. RunChild does all of this in one call, whereas BackgroundChild spreads it over Start,
 * Running and Wait, which share the pid, the saved status and the flag saying that the child was
 * reaped. A child can be reaped once, so whichever call does it must store the results for later
 * ones. Xvfb instead learns through a pipe which display its server took, and stops the server in
 * its destructor.
 */
#include "tests/perf/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace pelto::test {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    // Dropping inherited PELTO_ settings keeps the caller's shell from changing the run. Dropping
    // names found in `extra` avoids two entries for one variable.
    if (name.rfind("PELTO_", 0) == 0 || extra.count(name) != 0) continue;
    out.push_back(entry);
  }
  for (const auto& [name, value] : extra) out.push_back(name + "=" + value);
  return out;
}

// The pointers refer into `strings`, which must outlive them and stay unmodified until exec. The
// closing null is the end marker execve requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& dir,
                     const std::map<std::string, std::string>& env, double timeout_s) {
  ChildResult result;
  std::vector<std::string> args = argv;
  std::vector<std::string> envs = ChildEnvironment(env);
  // Built before the fork, so that the child has nothing to allocate between fork and exec.
  std::vector<char*> arg_ptrs = Pointers(args);
  std::vector<char*> env_ptrs = Pointers(envs);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    // execve does not search PATH, and a relative program path is resolved after the chdir, so
    // against `dir`. _exit leaves without flushing stdio buffers copied from the parent.
    execve(arg_ptrs[0], arg_ptrs.data(), env_ptrs.data());
    _exit(127);
  }
  result.started = true;

  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    // wait4 gives 0 while the child runs. An interrupted call is simply tried again after the
    // sleep.
    if (done < 0 && errno != EINTR) return result;
    if (SecondsSince(start) > timeout_s) {
      kill(pid, SIGKILL);
      // The blocking wait reaps the killed child and fills `usage`. Its status shows a signal, so
      // exit_code becomes -1.
      wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.wall_s = SecondsSince(start);
  result.cpu_s = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

BackgroundChild::~BackgroundChild() {
  // A reaped pid may already belong to another process, and kill with -1 would signal every
  // process it is allowed to, so both cases must stop here.
  if (pid_ <= 0 || reaped_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool BackgroundChild::Start(const std::vector<std::string>& argv, const std::string& dir,
                            const std::map<std::string, std::string>& env,
                            const std::string& stderr_path) {
  std::vector<std::string> args = argv;
  std::vector<std::string> envs = ChildEnvironment(env);
  std::vector<char*> arg_ptrs = Pointers(args);
  std::vector<char*> env_ptrs = Pointers(envs);
  start_ = std::chrono::steady_clock::now();
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // Opened before the chdir, so a relative `stderr_path` is taken from the parent's directory,
    // not from `dir`.
    const int err = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, STDERR_FILENO);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execve(arg_ptrs[0], arg_ptrs.data(), env_ptrs.data());
    _exit(127);
  }
  return true;
}

bool BackgroundChild::Running() {
  if (reaped_) return false;
  rusage usage{};
  const pid_t done = wait4(pid_, &status_, WNOHANG, &usage);
  if (done != pid_) return true;
  // From here on the pid must not be waited for or signalled again; Wait reads the status and CPU
  // time kept here.
  reaped_ = true;
  cpu_s_ = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  return false;
}

double BackgroundChild::CpuSeconds() const {
  // Fields 14 and 15 of /proc/PID/stat, after the parenthesised name: user
  // and system time of every thread, in clock ticks.
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The name may itself contain spaces or parentheses, so the search is for the last one. Skipping
  // two characters lands on field 3, where the loop starts counting.
  const std::size_t name_end = text.rfind(')');
  if (reaped_ || name_end == std::string::npos) return -1;
  std::istringstream fields(text.substr(name_end + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  // At 100 ticks per second, 250 ticks make 2.5 s.
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// If Running has already reaped the child, the loop ends at once and the stored results are
// returned. The timeout counts from this call, not from Start.
ChildResult BackgroundChild::Wait(double timeout_s) {
  ChildResult result;
  result.started = pid_ > 0;
  if (!result.started) return result;
  const auto waiting = std::chrono::steady_clock::now();
  while (Running()) {
    if (SecondsSince(waiting) > timeout_s) {
      kill(pid_, SIGKILL);
      rusage usage{};
      wait4(pid_, &status_, 0, &usage);
      reaped_ = true;
      cpu_s_ = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.wall_s = SecondsSince(start_);
  result.cpu_s = cpu_s_;
  result.exit_code = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  return result;
}

Xvfb::~Xvfb() {
  if (pid_ <= 0) return;
  // SIGTERM lets the server shut itself down; the wait then blocks until it has gone.
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

bool Xvfb::Start(std::string* why) {
  int fds[2];
  if (pipe(fds) != 0) {
    *why = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  pid_ = fork();
  if (pid_ < 0) {
    *why = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (pid_ == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    // -displayfd: the server takes the first free display number and
    // writes it to the descriptor once it is ready for clients.
    const std::string fd = std::to_string(fds[1]);
    // The pipe's write end stays open across exec, which is how the server can use the descriptor
    // number passed to it.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent's copy must be closed, or a failed exec would never show as end of file. With it
  // closed, the child's exit ends the pipe, read returns 0 and Start fails without waiting out the
  // timeout.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The number may arrive in pieces, so reading goes on until the newline. The 10 s limit applies
  // to each poll.
  while (poll(&p, 1, 10000) > 0) {
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
    if (number.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    *why = "Xvfb did not report a display within 10 s (is it installed?)";
    return false;
  }
  // A reply of "99" and a newline becomes ":99".
  display_ = ":" + number;
  return true;
}

}  // namespace pelto::test
