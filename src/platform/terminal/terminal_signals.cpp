// Terminal restore on signals, std::terminate and exit.
#include "platform/terminal/terminal_signals.h"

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

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxSignal = NSIG;

// A signal handler can reach nothing but globals, so what it needs lives here: plain data,
// filled before the handlers can run and only read by them.
struct RestoreState {
  volatile std::sig_atomic_t armed;
  volatile std::sig_atomic_t resized;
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

void writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void onEndingSignal(int sig) {
  const int savedErrno = errno;
  restoreNow();
  // The signal's own course: back to the handler from before, then raised again; it is
  // blocked while this handler runs and arrives as soon as the handler returns.
  ::sigaction(sig, &gState.previous[sig], nullptr);
  gState.installed[sig] = false;
  ::raise(sig);
  errno = savedErrno;
}

void onResize(int) {
  const int savedErrno = errno;
  gState.resized = 1;
  if (gState.wakeFd >= 0) {
    char byte = 'w';
    (void)!::write(gState.wakeFd, &byte, 1);  // a full pipe already holds a wake-up
  }
  errno = savedErrno;
}

void onTerminate() {
  restoreNow();
  if (gState.previousTerminate != nullptr && gState.previousTerminate != onTerminate) gState.previousTerminate();
  std::abort();
}

void onExit() { restoreNow(); }

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction old {};
  ::sigaction(sig, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;  // ignored by whoever started us (nohup): it stays so
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  if (::sigaction(sig, &sa, &gState.previous[sig]) == 0) gState.installed[sig] = true;
}

}  // namespace

void installHandlers(int wakeFd) {
  gState.wakeFd = wakeFd;
  gState.resized = 0;
  for (int sig : kEndingSignals) install(sig, onEndingSignal, 0);
  install(SIGWINCH, onResize, SA_RESTART);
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
  writeAll(gState.outFd, gState.leave, gState.leaveLength);
  ::tcsetattr(gState.ttyFd, TCSANOW, &gState.original);
}

bool takeResized() {
  if (!gState.resized) return false;
  gState.resized = 0;
  return true;
}

void endForHangUp() {
  restoreNow();
  ::signal(SIGHUP, SIG_DFL);
  ::raise(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

}  // namespace sl::platform::terminal_restore
