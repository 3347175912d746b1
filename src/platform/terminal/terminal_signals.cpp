// Terminal restore on signals, std::terminate and exit.
#include "platform/terminal/terminal_signals.h"

#include "platform/child_process.h"
#include "platform/descriptor.h"

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace sl::platform::terminal_restore {
namespace {

// Every signal whose usual action ends the program, besides the real-time ones (whose numbers
// the C library sets at run time). SIGXFSZ is not among them: the file system has it ignored,
// so a file-size limit fails a write as a full disk would.
constexpr std::array kEndingSignals = {
    SIGINT,    SIGTERM, SIGHUP,    SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGUSR1,
    SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS,  SIGTRAP, SIGPIPE, SIGPOLL, SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// A resize, a job-control stop and the continue after it.
constexpr std::array kLivedSignals = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kMaxSignal = NSIG;

// A signal handler can reach nothing but globals, so what it needs lives here: plain data,
// filled before the handlers can run and only read by them.
struct RestoreState {
  volatile std::sig_atomic_t armed;
  volatile std::sig_atomic_t resized;
  volatile std::sig_atomic_t stopAsked;
  volatile std::sig_atomic_t continued;
  // 1 from a stop asked for until the next continue: whether a stop about to be made is still
  // what the last of the signals asks.
  volatile std::sig_atomic_t stopWanted;
  int ttyFd;
  int outFd;
  int wakeFd;
  termios original;
  char leave[512];
  std::size_t leaveLength;
  struct sigaction previous[kMaxSignal];
  bool installed[kMaxSignal];
  std::terminate_handler previousTerminate;
  bool atexitRegistered;
};
RestoreState gState{};

void onEndingSignal(int sig) {
  const int savedErrno = errno;
  endRunningChild();  // no print helper outlives the program
  restoreNow();
  // The signal's own course: back to the handler from before, then raised again; it is
  // blocked while this handler runs and arrives as soon as the handler returns.
  ::sigaction(sig, &gState.previous[sig], nullptr);
  gState.installed[sig] = false;
  ::raise(sig);
  errno = savedErrno;
}

void wake() {
  if (gState.wakeFd >= 0) {
    char byte = 'w';
    (void)!::write(gState.wakeFd, &byte, 1);  // a full pipe already holds a wake-up
  }
}

// The signals the program lives through: a flag and a wake-up.
void onLivedSignal(int sig) {
  const int savedErrno = errno;
  if (sig == SIGWINCH) gState.resized = 1;
  if (sig == SIGTSTP) {
    gState.stopAsked = 1;
    gState.stopWanted = 1;
  }
  if (sig == SIGCONT) {
    // A continue after a stop asked for and not made yet: the program goes on running, so a
    // storm of stops and continues that ends with a continue leaves it running.
    gState.continued = 1;
    gState.stopAsked = 0;
    gState.stopWanted = 0;
  }
  wake();
  errno = savedErrno;
}

void onTerminate() {
  restoreNow();
  if (gState.previousTerminate != nullptr && gState.previousTerminate != onTerminate) gState.previousTerminate();
  std::abort();
}

void onExit() { restoreNow(); }

// Our handler for `sig`, unless whoever started us has it ignored (nohup): it stays so.
void install(int sig, void (*handler)(int), int flags) {
  struct sigaction old {};
  ::sigaction(sig, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  if (::sigaction(sig, &sa, &gState.previous[sig]) == 0) gState.installed[sig] = true;
}

// The same for a signal that ends the program, in one call where it is not ignored (some 60
// signals, all before the first frame): the handler goes in, and comes out again where the
// signal was ignored. One that arrives in between meets a handler that puts the ignoring back
// and raises it again, so it is ignored all the same.
void installEnding(int sig) {
  struct sigaction sa {};
  sa.sa_handler = onEndingSignal;
  sigemptyset(&sa.sa_mask);
  if (::sigaction(sig, &sa, &gState.previous[sig]) != 0) return;
  if (gState.previous[sig].sa_handler == SIG_IGN) {
    ::sigaction(sig, &gState.previous[sig], nullptr);
    return;
  }
  gState.installed[sig] = true;
}

}  // namespace

void installHandlers(int wakeFd) {
  gState.wakeFd = wakeFd;
  gState.resized = 0;
  gState.stopAsked = 0;
  gState.continued = 0;
  gState.stopWanted = 0;
  for (int sig : kEndingSignals) installEnding(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSignal; ++sig) installEnding(sig);
  for (int sig : kLivedSignals) install(sig, onLivedSignal, SA_RESTART);
  gState.previousTerminate = std::set_terminate(onTerminate);
  if (!gState.atexitRegistered) {
    std::atexit(onExit);
    gState.atexitRegistered = true;
  }
}

void removeHandlers() {
  for (int sig = 1; sig < kMaxSignal; ++sig) {
    if (!gState.installed[sig]) continue;
    ::sigaction(sig, &gState.previous[sig], nullptr);
    gState.installed[sig] = false;
  }
  std::set_terminate(gState.previousTerminate);
  gState.wakeFd = -1;
}

void arm(int ttyFd, int outFd, const termios& original, const std::string& leaveBytes) {
  gState.armed = 0;
  gState.ttyFd = ttyFd;
  gState.outFd = outFd;
  gState.original = original;
  gState.leaveLength = std::min(leaveBytes.size(), sizeof gState.leave);
  std::memcpy(gState.leave, leaveBytes.data(), gState.leaveLength);
  gState.armed = 1;
}

void disarm() { gState.armed = 0; }

void restoreNow() {
  if (!gState.armed) return;
  gState.armed = 0;
  (void)writeAll(gState.outFd, gState.leave, gState.leaveLength);
  ::tcsetattr(gState.ttyFd, TCSANOW, &gState.original);
}

namespace {
bool take(volatile std::sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}
}  // namespace

bool takeResized() { return take(gState.resized); }
bool takeStopRequest() { return take(gState.stopAsked); }
bool takeContinued() { return take(gState.continued); }

void stopAsAsked() {
  // The stop itself is the system's: SIGTSTP with its usual action, our handler put back
  // once the program runs again.
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &usual, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t before;
  ::sigprocmask(SIG_UNBLOCK, &stop, &before);
  // A continue that came since the stop was asked for (while the terminal was being given
  // back) has the last word: no stop then, or nothing would ever continue it.
  if (gState.stopWanted) ::raise(SIGTSTP);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
}

void endForHangUp() {
  restoreNow();
  ::signal(SIGHUP, SIG_DFL);
  ::raise(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

}  // namespace sl::platform::terminal_restore
