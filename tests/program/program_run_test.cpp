// The program runner's report on a child that does not end, which is all a
// test that waited in vain can show of a hang: the threads, by name and
// state, and their stacks where gdb is installed.
#include "tests/program/program_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace pelto::testing {
namespace {

TEST(ProgramRunTest, DescribesTheThreadsOfARunningChildAndNothingOnceItEnded) {
  ProgramRun run("/bin/sleep", {}, "/", {"30"});
  ASSERT_TRUE(run.started());
  usleep(200 * 1000);  // past exec
  ASSERT_TRUE(run.Running());
  const std::string report = run.DescribeThreads();
  EXPECT_NE(report.find("\"sleep\" state S"), std::string::npos) << report;
  if (access("/usr/bin/gdb", X_OK) == 0) {
    // The one thread's stack, innermost first, ends in main's caller.
    EXPECT_NE(report.find("nanosleep"), std::string::npos) << report;
    EXPECT_NE(report.find("__libc_start"), std::string::npos) << report;
  }

  const RunResult r = run.Wait(0);
  EXPECT_TRUE(r.timed_out);
  EXPECT_FALSE(run.Running());
  EXPECT_EQ(run.DescribeThreads(), "the program is not running\n");
}

}  // namespace
}  // namespace pelto::testing
