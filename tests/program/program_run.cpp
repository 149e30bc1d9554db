#include "tests/program/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pelto::testing {
namespace {

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void Drain(int err_fd, int out_fd, std::string* err, std::string* out) {
  pollfd fds[2] = {{err_fd, POLLIN, 0}, {out_fd, POLLIN, 0}};
  std::string* sinks[2] = {err, out};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

std::string FirstLineOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// gdb's path along PATH, or empty.
std::string FindGdb() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / "gdb";
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// gdb's "thread apply all bt" made short: one line per distinct stack,
// innermost call first, each frame as its function (or, where the library
// has no symbols, the library), with the threads that share it.
std::string SummariseStacks(const std::string& gdb_output) {
  std::vector<std::pair<std::string, std::string>> stacks;  // stack, threads
  std::string thread, frames;
  const auto finish = [&] {
    if (thread.empty()) return;
    auto same = std::find_if(stacks.begin(), stacks.end(),
                             [&](const auto& entry) { return entry.first == frames; });
    if (same == stacks.end()) {
      stacks.emplace_back(frames, thread);
    } else {
      same->second += ", " + thread;
    }
    thread.clear();
    frames.clear();
  };
  std::istringstream lines(gdb_output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Thread ", 0) == 0) {
      finish();
      // Thread 3 (Thread 0x7f... (LWP 123) "name"):
      const std::size_t quote = line.find('"');
      thread = quote == std::string::npos ? line.substr(7, line.find(' ', 7) - 7)
                                          : line.substr(quote, line.rfind('"') - quote + 1);
    } else if (!thread.empty() && line.rfind('#', 0) == 0) {
      // "#1  0x... in name (args) from lib" or "#0  name (args) at file:line"
      std::size_t start = line.find(" in ");
      start = start == std::string::npos ? line.find_first_not_of(' ', line.find(' ')) : start + 4;
      std::string name = line.substr(start, line.find(" (", start) - start);
      const std::size_t from = line.rfind(" from ");
      if (name == "??" && from != std::string::npos) {
        name = "?? " + std::filesystem::path(line.substr(from + 6)).filename().string();
      }
      frames += (frames.empty() ? "" : " < ") + name;
    }
  }
  finish();
  std::string summary;
  for (const auto& [frames_of, threads] : stacks) summary += threads + ": " + frames_of + "\n";
  return summary;
}

}  // namespace

std::vector<std::string> RunResult::ErrLines() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    lines.push_back(err.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

ProgramRun::ProgramRun(const std::string& path, const std::map<std::string, std::string>& env,
                       const std::string& cwd, const std::vector<std::string>& args) {
  std::vector<std::string> entries;
  for (const char* keep : {"PATH", "HOME", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* value = std::getenv(keep);
    if (value != nullptr && env.count(keep) == 0)
      entries.push_back(std::string(keep) + "=" + value);
  }
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int err_pipe[2];
  int out_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0) return;
  if (pipe2(out_pipe, O_CLOEXEC) != 0) {
    close(err_pipe[0]);
    close(err_pipe[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<std::string> words{path};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  start_ = Now();
  if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(err_pipe[1]);
  close(out_pipe[1]);
  err_fd_ = err_pipe[0];
  out_fd_ = out_pipe[0];
  reader_ = std::thread(Drain, err_fd_, out_fd_, &err_, &out_);
}

ProgramRun::~ProgramRun() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (reader_.joinable()) reader_.join();
  if (err_fd_ >= 0) close(err_fd_);
  if (out_fd_ >= 0) close(out_fd_);
}

void ProgramRun::Signal(int signal_number) const {
  if (pid_ > 0) kill(pid_, signal_number);
}

bool ProgramRun::Running() const {
  if (pid_ <= 0) return false;
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
  return info.si_pid == 0;
}

std::string ProgramRun::DescribeThreads() const {
  if (!Running()) return "the program is not running\n";
  std::ostringstream report;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    // stat: "tid (name) state ..."; the name may hold spaces and parentheses.
    const std::string stat = FirstLineOf(task.path() / "stat");
    const std::size_t close = stat.rfind(')');
    const char state =
        close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
    report << "thread " << task.path().filename().string() << " \""
           << FirstLineOf(task.path() / "comm") << "\" state " << state << " in "
           << FirstLineOf(task.path() / "wchan") << "\n";
  }
  const std::string gdb = FindGdb();
  if (gdb.empty()) {
    report << "(no gdb installed for the threads' stacks)\n";
    return report.str();
  }
  const RunResult stacks = RunProgram(gdb, {}, "/", 60,
                                      {"-batch", "-nx", "-iex", "set print thread-events off", "-p",
                                       std::to_string(pid_), "-ex", "thread apply all bt 40"});
  report << SummariseStacks(stacks.out);
  if (!stacks.exited || stacks.exit_code != 0) report << "gdb: " << stacks.err;
  return report.str();
}

RunResult ProgramRun::Wait(double timeout_seconds) {
  RunResult result;
  if (pid_ <= 0) {
    result.err = "could not start the program";
    return result;
  }
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) break;
    if (Now() - start_ > timeout_seconds) {
      result.timed_out = true;
      // Not for gdb's own run, should gdb hang while it describes one.
      static thread_local bool describing = false;
      if (!describing) {
        describing = true;
        std::fprintf(stderr, "program_run: process %d still runs after %.1f s; its threads:\n%s",
                     static_cast<int>(pid_), Now() - start_, DescribeThreads().c_str());
        describing = false;
      }
      kill(pid_, SIGKILL);
      wait4(pid_, &status, 0, &usage);
      break;
    }
    usleep(5000);
  }
  result.wall_seconds = Now() - start_;
  pid_ = -1;
  if (reader_.joinable()) reader_.join();
  result.err = err_;
  result.out = out_;
  result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  if (!result.timed_out && WIFEXITED(status)) {
    result.exited = true;
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.term_signal = WTERMSIG(status);
  }
  return result;
}

RunResult RunProgram(const std::string& path, const std::map<std::string, std::string>& env,
                     const std::string& cwd, double timeout_seconds,
                     const std::vector<std::string>& args) {
  ProgramRun run(path, env, cwd, args);
  return run.Wait(timeout_seconds);
}

std::string MakeTempDir(const std::string& tag) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("pelto-" + tag + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace pelto::testing
