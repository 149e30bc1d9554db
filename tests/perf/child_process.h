// Runs a program to its end and reports its exit status, wall time and the
// CPU time it used (user + system, all its threads).
#ifndef PELTO_TESTS_PERF_CHILD_PROCESS_H_
#define PELTO_TESTS_PERF_CHILD_PROCESS_H_

#include <sys/types.h>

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
