// A signal that ends the program ends the program it is running too (a print helper), instead
// of leaving it to live on: in a child process with the handlers installed, a SIGTERM, SIGHUP
// or SIGINT while runChild waits.
#include "platform/child_process.h"
#include "platform/terminal/terminal_signals.h"
#include "testing/process_ends.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace sl::platform {
namespace {

// The pid written to `file`, once it is there (at most 5 s); 0 when it never came.
pid_t pidIn(const std::string& file) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(file);
    pid_t pid = 0;
    if (in >> pid && pid > 0) return pid;
    ::poll(nullptr, 0, 10);
  }
  return 0;
}

using sl::testing::processEnds;

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, EndsTheRunningHelperFirst) {
  char folder[] = "/tmp/sl-helper-signal-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string pidFile = std::string(folder) + "/helper.pid";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    terminal_restore::installHandlers(-1);
    // A helper that would live for a minute.
    (void)runChild({"/bin/sh", "-c", "echo $$ >" + pidFile + "; exec sleep 60"}, "", std::chrono::seconds(60));
    ::_exit(0);
  }
  const pid_t helper = pidIn(pidFile);
  ::kill(child, GetParam());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::remove(pidFile.c_str());
  ::rmdir(folder);
  ASSERT_GT(helper, 0) << "the helper never started";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << "the program ends as the signal has it";
  EXPECT_TRUE(processEnds(helper)) << "the helper " << helper << " outlived the program";
  ::kill(helper, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT), [](const ::testing::TestParamInfo<int>& param) {
      return std::string(param.param == SIGTERM ? "SIGTERM" : param.param == SIGHUP ? "SIGHUP" : "SIGINT");
    });

}  // namespace
}  // namespace sl::platform
