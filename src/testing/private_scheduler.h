// Test support for prints through a real CUPS scheduler: a private `cupsd -f` with its own
// folders, configuration (tests/cups/*.conf.in) and Unix socket in a fresh temporary folder,
// which CUPS_SERVER names while it lives (CUPS_SERVERROOT and HOME point into the folder too,
// so no lpoptions of the machine count), and a TCP listener that stands in for a line printer
// on a port of its own.
#pragma once

#include <sys/types.h>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sl::testing {

class PrivateScheduler {
 public:
  // Starts the scheduler and waits until it answers. Needs root (the scheduler runs its
  // jobs as the user lp) and the cups packages; without them running() is false and why()
  // says so.
  PrivateScheduler();
  ~PrivateScheduler();
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& why() const { return why_; }
  const std::string& dir() const { return dir_; }
  const std::string& socket() const { return socket_; }

  // Runs a CUPS command (lpadmin, cupsreject ...: the full path) against this scheduler; the
  // test fails when it fails.
  void admin(const std::vector<std::string>& argv) const;
  // The preserved document of a job (spool/dNNNNN-001).
  std::string jobDocument(int jobId) const;
  // The files the scheduler holds open now (the targets of /proc/PID/fd), its logs among them.
  std::vector<std::string> openFiles() const;

 private:
  // Sets (or with nullopt removes) an environment variable until the scheduler ends.
  void setForNow(const std::string& name, const std::optional<std::string>& value);

  std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
  std::string dir_;
  std::string socket_;
  std::string why_;
  pid_t pid_ = -1;
};

// A printer on a socket: each connection's bytes, kept once the sender has closed it.
class SocketPrinter {
 public:
  SocketPrinter();  // listens on 127.0.0.1 at a free port
  ~SocketPrinter();
  SocketPrinter(const SocketPrinter&) = delete;
  SocketPrinter& operator=(const SocketPrinter&) = delete;

  int port() const { return port_; }
  // The next whole connection's bytes, waiting at most `seconds`; empty when none came.
  std::string nextPrint(int seconds);

 private:
  void serve();

  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> prints_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace sl::testing
