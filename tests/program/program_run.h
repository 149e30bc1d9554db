// Runs a built program as a child process with a chosen environment and
// collects what it did: exit code, stderr and stdout, wall and CPU time.
#ifndef PELTO_TESTS_PROGRAM_PROGRAM_RUN_H_
#define PELTO_TESTS_PROGRAM_PROGRAM_RUN_H_

#include <sys/types.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/png_image.h"

namespace pelto::testing {

struct RunResult {
  bool exited = false;  // false: killed by a signal or timed out
  int exit_code = -1;
  int term_signal = 0;
  bool timed_out = false;
  std::string err;  // stderr
  std::string out;  // stdout
  double wall_seconds = 0;
  double cpu_seconds = 0;  // user + system

  std::vector<std::string> ErrLines() const;
};

class ProgramRun {
 public:
  // The child gets exactly `env` (plus PATH, HOME and the sanitizers' options
  // from ours, where `env` does not set them), `cwd` and the arguments `args`
  // after its name.
  ProgramRun(const std::string& path, const std::map<std::string, std::string>& env,
             const std::string& cwd, const std::vector<std::string>& args = {});
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // True while the child has not ended (an ended child stays for Wait).
  bool Running() const;
  // What the running child is doing, for a test that waited for it in vain:
  // each thread's name and state and, where gdb is installed, its stack.
  std::string DescribeThreads() const;
  void Signal(int signal_number) const;
  // Waits for the end; past the timeout the child is killed (timed_out),
  // after its threads are described on our stderr.
  RunResult Wait(double timeout_seconds);

 private:
  pid_t pid_ = -1;
  int err_fd_ = -1;
  int out_fd_ = -1;
  std::string err_;
  std::string out_;
  std::thread reader_;
  double start_ = 0;
};

// Starts, waits, returns.
RunResult RunProgram(const std::string& path, const std::map<std::string, std::string>& env,
                     const std::string& cwd, double timeout_seconds = 60,
                     const std::vector<std::string>& args = {});

// A fresh empty directory under the system's temporary directory.
std::string MakeTempDir(const std::string& tag);

}  // namespace pelto::testing

#endif  // PELTO_TESTS_PROGRAM_PROGRAM_RUN_H_
