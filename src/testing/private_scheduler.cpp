// The private scheduler: started by its pid and ended by it, every wait polled and bounded.
#include "testing/private_scheduler.h"

#include "platform/child_process.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Gives print tests a CUPS scheduler of their own and a loopback socket that plays the printer.
// The scheduler's constructor fills a temporary folder, points the process's CUPS environment at
// it, spawns cupsd and polls until it answers; a failure leaves its reason in why_. The destructor
// ends cupsd before it restores the environment and removes the folder. The socket printer
// collects each connection's bytes on a thread and queues them under a mutex for nextPrint to
// take.
extern char** environ;

namespace sl::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpstat = "/usr/bin/lpstat";

std::string filled(const std::string& file, const std::string& dir) {
  std::string text = TempDir::readFile(sourceDir() + "/tests/cups/" + file);
  // Each round searches from the start again, so the loop ends only because `dir` does not itself
  // contain the five characters @DIR@.
  for (std::size_t at; (at = text.find("@DIR@")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

// With no descriptors to watch, poll is simply a sleep of 20 milliseconds.
void nap() { ::poll(nullptr, 0, 20); }

// lpstat finds the scheduler through CUPS_SERVER, so the constructor must set that before it asks.
// The words are checked besides the exit status; "scheduler is not running" does not contain them.
bool answers() {
  const platform::ChildRun run = platform::runChild({kLpstat, "-r"}, "", 5s);
  return run.end == platform::ChildRun::End::kExited && run.code == 0 &&
         run.out.find("scheduler is running") != std::string::npos;
}

}  // namespace

PrivateScheduler::PrivateScheduler() {
  if (::geteuid() != 0) {
    why_ = "a private CUPS scheduler needs root (it runs its jobs as the user lp)";
    return;
  }
  if (::access(kCupsd, X_OK) != 0 || ::access(kLpstat, X_OK) != 0) {
    why_ = "cupsd or lpstat is missing: bash scripts/setup.sh installs cups and cups-client";
    return;
  }
  // mkdtemp writes the chosen name into its argument, so this must be an array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/sl-cups-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    why_ = "no temporary folder";
    return;
  }
  // Once dir_ is set, the destructor removes the folder, also after a failed start. mkdtemp makes
  // it with mode 0700, hence the chmod that follows.
  dir_ = pattern;
  ::chmod(dir_.c_str(), 0755);  // the scheduler's user reads its configuration and writes its spool
  for (const char* sub : {"etc", "spool", "cache", "log", "run", "state", "out"})
    std::filesystem::create_directory(dir_ + "/" + sub);
  ::chmod((dir_ + "/out").c_str(), 0777);
  TempDir::writeFile(dir_ + "/etc/cupsd.conf", filled("cupsd.conf.in", dir_));
  TempDir::writeFile(dir_ + "/etc/cups-files.conf", filled("cups-files.conf.in", dir_));
  socket_ = dir_ + "/run/cups.sock";
  // libcups, the CUPS commands and the print helpers all reach this scheduler alone; the
  // machine's own client configuration and everyone's lpoptions stay out of it.
  setForNow("CUPS_SERVER", socket_);
  setForNow("CUPS_SERVERROOT", dir_ + "/etc");
  setForNow("HOME", dir_);
  // Both variables name a default printer to the CUPS commands; nullopt removes them for the
  // scheduler's lifetime.
  setForNow("LPDEST", std::nullopt);
  setForNow("PRINTER", std::nullopt);

  // argv holds pointers into these strings, so they must live until posix_spawn has returned.
  const std::string log = dir_ + "/log/cupsd.out";
  const std::string conf = dir_ + "/etc/cupsd.conf";
  const std::string files = dir_ + "/etc/cups-files.conf";
  // -f keeps cupsd in the foreground, so the pid that posix_spawn gives stays the scheduler's own
  // and can be waited for and signalled.
  std::vector<char*> argv = {const_cast<char*>(kCupsd),
                             const_cast<char*>("-f"),
                             const_cast<char*>("-c"),
                             const_cast<char*>(conf.c_str()),
                             const_cast<char*>("-s"),
                             const_cast<char*>(files.c_str()),
                             nullptr};
  // Output goes to the log and errors follow it, so the dup2 must come after the open of
  // descriptor 1. Process group 0 makes the child leader of a new group numbered by its pid, which
  // lets the destructor signal the whole group with -pid_.
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
  ::posix_spawnattr_init(&attr);
  ::posix_spawnattr_setpgroup(&attr, 0);
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  pid_t pid = 0;
  const int e = ::posix_spawn(&pid, kCupsd, &actions, &attr, argv.data(), environ);
  ::posix_spawnattr_destroy(&attr);
  ::posix_spawn_file_actions_destroy(&actions);
  if (e != 0) {
    why_ = "cupsd did not start";
    return;
  }
  pid_ = pid;
  const auto deadline = Clock::now() + 10s;
  while (!answers()) {
    int status = 0;
    // A cupsd that exits early, on a bad configuration for instance, ends the wait at once instead
    // of using up the ten seconds.
    if (::waitpid(pid_, &status, WNOHANG) == pid_ || Clock::now() > deadline) {
      // The log lies in the temporary folder, so its text is copied now, before the destructor
      // deletes it.
      why_ = "cupsd did not come up: " + TempDir::readFile(log);
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      // Keeps the destructor from signalling a process that is already reaped; it still restores
      // the environment and removes the folder.
      pid_ = -1;
      return;
    }
    nap();
  }
}

PrivateScheduler::~PrivateScheduler() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + 5s;
    int status = 0;
    // This waitpid also reaps the child. After five seconds SIGKILL takes over, and the blocking
    // wait that follows it leaves no zombie.
    while (::waitpid(pid_, &status, WNOHANG) != pid_) {
      if (Clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      nap();
    }
    ::kill(-pid_, SIGKILL);  // anything of its own still running
  }
  // Runs in the order of saving, which is right as long as each name is set once: a second entry
  // would hold the temporary value and be restored last.
  for (const auto& [name, value] : previous_) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
  if (!dir_.empty()) {
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

void PrivateScheduler::setForNow(const std::string& name, const std::optional<std::string>& value) {
  const char* old = std::getenv(name.c_str());
  // The old value is copied before setenv can invalidate getenv's pointer. nullopt records a
  // variable that was not set, as distinct from an empty one.
  previous_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

void PrivateScheduler::admin(const std::vector<std::string>& argv) const {
  const platform::ChildRun run = platform::runChild(argv, "", 30s);
  // EXPECT_TRUE records the failure and lets the test go on.
  EXPECT_TRUE(run.end == platform::ChildRun::End::kExited && run.code == 0)
      << argv[0] << " failed: " << run.err << run.out;
}

std::string PrivateScheduler::jobDocument(int jobId) const {
  char name[32];
  // The spool's name for a job's first document, its number padded to five digits: job 7 is
  // d00007-001.
  std::snprintf(name, sizeof name, "/spool/d%05d-001", jobId);
  return TempDir::readFile(dir_ + name);
}

std::vector<std::string> PrivateScheduler::openFiles() const {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", ec)) {
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), ec);
    // A descriptor closed between the listing and the reading of its link is left out.
    if (!ec) files.push_back(target.string());
  }
  return files;
}

SocketPrinter::SocketPrinter() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // the system picks a free one
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ADD_FAILURE() << "no listening socket on 127.0.0.1";
    return;
  }
  port_ = ntohs(address.sin_port);
  // Started last, because serve uses listener_ without the lock. After a failure above there is no
  // thread, which the destructor's joinable test allows for.
  thread_ = std::thread([this] { serve(); });
}

SocketPrinter::~SocketPrinter() {
  {
    // The lock must be released before the join: serve takes the same mutex, and holding it here
    // would leave both waiting.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

void SocketPrinter::serve() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    pollfd p{listener_, POLLIN, 0};
    // The 100 millisecond limit brings the loop back to look at stopping_ even when nobody
    // connects.
    if (::poll(&p, 1, 100) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // Everything until the sender closes, which a printer's backend does once its job is out.
    std::string bytes;
    // A sender that never closes is cut off after 20 seconds, and what it sent until then is still
    // queued as a print.
    const auto deadline = Clock::now() + 20s;
    for (;;) {
      pollfd c{connection, POLLIN, 0};
      if (Clock::now() > deadline || ::poll(&c, 1, 100) < 0) break;
      // Zero means the poll timed out. A hang-up sets revents too, so read is reached and its 0
      // ends the loop.
      if (c.revents == 0) continue;
      char buf[8192];
      const ssize_t n = ::read(connection, buf, sizeof buf);
      if (n <= 0) break;
      bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(connection);
    std::lock_guard<std::mutex> lock(mutex_);
    prints_.push_back(std::move(bytes));
    arrived_.notify_all();
  }
}

std::string SocketPrinter::nextPrint(int seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is tested before any waiting, so a print that came earlier is returned at once,
  // oldest first. A timeout gives an empty string.
  if (!arrived_.wait_for(lock, std::chrono::seconds(seconds), [this] { return !prints_.empty(); })) return {};
  std::string print = std::move(prints_.front());
  prints_.erase(prints_.begin());
  return print;
}

}  // namespace sl::testing
