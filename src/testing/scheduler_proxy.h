// A scheduler that goes quiet in the middle of a job, for the print tests: a proxy on a Unix
// socket of its own that forwards every connection to a real scheduler's socket and back,
// byte for byte, but on a connection goes mute (forwards nothing more either way, and closes
// nothing) once an answer carrying a job-id has passed to the client: the Create-Job's.
// Every other connection, a fresh one to cancel the job among them, is forwarded whole.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace sl::testing {

class MuteAfterJobIdProxy {
 public:
  // Listens on `ownSocket` (which must not exist) for `schedulerSocket`.
  MuteAfterJobIdProxy(std::string schedulerSocket, std::string ownSocket);
  ~MuteAfterJobIdProxy();
  MuteAfterJobIdProxy(const MuteAfterJobIdProxy&) = delete;
  MuteAfterJobIdProxy& operator=(const MuteAfterJobIdProxy&) = delete;

  const std::string& socket() const { return own_; }
  // How many connections went mute so far.
  int mutedConnections() const { return muted_.load(); }

 private:
  void serve();

  std::string scheduler_;
  std::string own_;
  int listener_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> muted_{0};
  std::thread thread_;
};

}  // namespace sl::testing
