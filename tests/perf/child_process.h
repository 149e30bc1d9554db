// Runs a program to its end and reports its exit status, wall time and the
// CPU time it used (user + system, all its threads); or starts it in the
// background, to look at the CPU time it uses while it runs.
#ifndef PELTO_TESTS_PERF_CHILD_PROCESS_H_
#define PELTO_TESTS_PERF_CHILD_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace pelto::test {

struct ChildResult {
  bool started = false;
  int exit_code = -1;  // -1 when it ended by a signal
  double wall_s = 0;
  double cpu_s = 0;
};

// Runs `argv` in `dir` with the current environment minus every PELTO_*
// variable, plus `env`. Kills it after `timeout_s`.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& dir,
                     const std::map<std::string, std::string>& env, double timeout_s);

// A program running in the background; killed on destruction if it still
// runs.
class BackgroundChild {
 public:
  BackgroundChild() = default;
  ~BackgroundChild();
  BackgroundChild(const BackgroundChild&) = delete;
  BackgroundChild& operator=(const BackgroundChild&) = delete;

  // As RunChild, with stderr going to `stderr_path`. False when it cannot fork.
  bool Start(const std::vector<std::string>& argv, const std::string& dir,
             const std::map<std::string, std::string>& env, const std::string& stderr_path);
  pid_t pid() const { return pid_; }
  // False once it has ended (it is then reaped: Wait reports it).
  bool Running();
  // CPU seconds (user + system, all threads) used so far; -1 once it has ended.
  double CpuSeconds() const;
  // Waits up to `timeout_s` for it to end, then kills it; wall_s counts from Start.
  ChildResult Wait(double timeout_s);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  double cpu_s_ = 0;
  std::chrono::steady_clock::time_point start_;
};

// A virtual X server on a display number it picks itself; stopped on
// destruction.
class Xvfb {
 public:
  Xvfb() = default;
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // Starts the server and waits until it accepts clients. Returns false and
  // sets *why when it cannot.
  bool Start(std::string* why);
  // ":N"
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace pelto::test

#endif  // PELTO_TESTS_PERF_CHILD_PROCESS_H_
