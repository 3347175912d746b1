// Tests of the terminal's restore on every way out, in a child process on a pseudo-terminal:
// the prepared bytes are written, the tty modes come back, and the child ends the way it
// would have ended anyway (the same signal, the same exit status).
#include "platform/terminal/terminal_signals.h"

#include "testing/case_names.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace sl::platform {
namespace {

constexpr const char* kLeave = "<leave full-screen mode>";

struct Ending {
  const char* what;
  std::function<void()> end;  // runs in the child once the restore is armed
  int signal;                 // the signal the child must die of, or 0
  int status;                 // otherwise its exit status
};

[[noreturn]] void throwUncaught() noexcept(false) { throw std::runtime_error("nobody catches this"); }

class RestoreOnTheWayOut : public ::testing::TestWithParam<Ending> {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    tty_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(tty_, 0);
    ASSERT_EQ(::tcgetattr(tty_, &original_), 0);
    ASSERT_NE(original_.c_lflag & ICANON, 0u) << "a fresh pseudo-terminal starts in canonical mode";
    ASSERT_EQ(::pipe(out_), 0);
  }
  void TearDown() override {
    for (int fd : {master_, tty_, out_[0], out_[1]})
      if (fd >= 0) ::close(fd);
  }

  int master_ = -1;
  int tty_ = -1;
  int out_[2] = {-1, -1};
  termios original_{};
};

TEST_P(RestoreOnTheWayOut, GivesTheTerminalBackAndEndsAsItWould) {
  const Ending& e = GetParam();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The program's state while it runs: raw modes on the tty, the restore armed.
    termios raw = original_;
    ::cfmakeraw(&raw);
    ::tcsetattr(tty_, TCSANOW, &raw);
    terminal_restore::installHandlers(-1);
    terminal_restore::arm(tty_, out_[1], original_, kLeave);
    e.end();
    std::_Exit(99);  // every way out above ends the child before this
  }
  ::close(out_[1]);
  out_[1] = -1;
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);

  std::string written;
  char buf[256];
  for (ssize_t n; (n = ::read(out_[0], buf, sizeof buf)) > 0;) written.append(buf, static_cast<std::size_t>(n));
  EXPECT_EQ(written, kLeave) << e.what << ": the bytes leaving full-screen mode, once";

  termios after{};
  ASSERT_EQ(::tcgetattr(tty_, &after), 0);
  EXPECT_EQ(after.c_lflag, original_.c_lflag) << e.what;
  EXPECT_EQ(after.c_iflag, original_.c_iflag) << e.what;
  EXPECT_EQ(after.c_oflag, original_.c_oflag) << e.what;

  if (e.signal != 0) {
    ASSERT_TRUE(WIFSIGNALED(status)) << e.what << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), e.signal) << e.what;
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << e.what << ": status " << status;
    EXPECT_EQ(WEXITSTATUS(status), e.status) << e.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RestoreOnTheWayOut,
                         ::testing::Values(Ending{"SIGINT", [] { std::raise(SIGINT); }, SIGINT, 0},
                                           Ending{"SIGTERM", [] { std::raise(SIGTERM); }, SIGTERM, 0},
                                           Ending{"SIGHUP", [] { std::raise(SIGHUP); }, SIGHUP, 0},
                                           Ending{"SIGQUIT", [] { std::raise(SIGQUIT); }, SIGQUIT, 0},
                                           Ending{"SIGSEGV", [] { std::raise(SIGSEGV); }, SIGSEGV, 0},
                                           Ending{"std::terminate", [] { std::terminate(); }, SIGABRT, 0},
                                           Ending{"an uncaught exception",
                                                  [] {
                                                    std::function<void()> f = [] { throwUncaught(); };
                                                    [&]() noexcept { f(); }();
                                                  },
                                                  SIGABRT, 0},
                                           Ending{"exit", [] { std::exit(3); }, 0, 3},
                                           Ending{"the terminal hanging up", [] { terminal_restore::endForHangUp(); },
                                                  SIGHUP, 0},
                                           Ending{"SIGHUP while ignored, then exit",
                                                  [] {
                                                    // Started under nohup: the hang-up stays ignored, exit restores.
                                                    terminal_restore::removeHandlers();
                                                    std::signal(SIGHUP, SIG_IGN);
                                                    terminal_restore::installHandlers(-1);
                                                    std::raise(SIGHUP);
                                                    std::exit(0);
                                                  },
                                                  0, 0}),
                         sl::testing::namedBy(&Ending::what));

TEST(TerminalRestore, DisarmedLeavesTheTerminalAlone) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    termios t{};
    terminal_restore::installHandlers(-1);
    terminal_restore::arm(-1, out[1], t, kLeave);
    terminal_restore::disarm();  // the console gave the terminal back itself
    std::exit(0);
  }
  ::close(out[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  char buf[64];
  EXPECT_EQ(::read(out[0], buf, sizeof buf), 0);
  ::close(out[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A stop from outside only marks itself and wakes the wait; the stop the program then makes
// is the system's, and the continue after it is marked too. Exit codes name what went wrong.
TEST(JobControl, AStopIsMarkedThenMadeAndTheContinueIsMarked) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setpgid(0, 0);  // a process group of its own, which its parent can continue
    int wake[2];
    if (::pipe(wake) != 0) std::_Exit(10);
    terminal_restore::installHandlers(wake[1]);
    std::raise(SIGTSTP);  // marked, not stopped
    if (!terminal_restore::takeStopRequest()) std::_Exit(11);
    if (terminal_restore::takeStopRequest()) std::_Exit(12);  // once
    char byte = 0;
    if (::read(wake[0], &byte, 1) != 1) std::_Exit(13);
    terminal_restore::stopAsAsked();  // stops here until the parent continues it
    if (!terminal_restore::takeContinued()) std::_Exit(14);
    std::raise(SIGTSTP);  // the handler is back: marked again
    if (!terminal_restore::takeStopRequest()) std::_Exit(15);
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  ASSERT_EQ(::kill(child, SIGCONT), 0);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace sl::platform
