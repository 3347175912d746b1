// The mute proxy: one thread polls the listener and every pair of connections.
#include "testing/scheduler_proxy.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <string_view>
#include <utility>
#include <vector>

namespace sl::testing {
namespace {

// The IPP encoding of an integer attribute named job-id: its value tag, the name's length,
// the name and the value's length.
constexpr std::string_view kJobIdAttribute{"\x21\x00\x06job-id\x00\x04", 12};

sockaddr_un addressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the array holds, so the zeroed last byte still ends the
  // path; a longer path is cut there.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  return address;
}

// A write may take only part of the data, so this repeats from where the last one stopped. On
// false, part of it may already have gone out.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A client's connection and the proxy's own to the scheduler.
struct Pair {
  int client = -1;
  int scheduler = -1;
  bool mute = false;
  bool closed = false;
  std::string lastAnswerBytes;  // the end of what went to the client, for a name cut across reads
};

}  // namespace

MuteAfterJobIdProxy::MuteAfterJobIdProxy(std::string schedulerSocket, std::string ownSocket)
    : scheduler_(std::move(schedulerSocket)), own_(std::move(ownSocket)) {
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = addressOf(own_);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0) {
    ADD_FAILURE() << "the proxy cannot listen on " << own_;
    return;
  }
  // Started only once the socket listens; after a failed setup the destructor finds no thread to
  // join.
  thread_ = std::thread([this] { serve(); });
}

MuteAfterJobIdProxy::~MuteAfterJobIdProxy() {
  // The flag comes first and the listener is closed only after the join, because serve() polls it
  // until it ends.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
  ::unlink(own_.c_str());
}

void MuteAfterJobIdProxy::serve() {
  std::vector<Pair> pairs;
  while (!stopping_) {
    // Rebuilt each round: the listener is entry 0, and pair i has its client at 1 + 2i and its
    // scheduler at 2 + 2i.
    std::vector<pollfd> fds{{listener_, POLLIN, 0}};
    for (const Pair& p : pairs) {
      // A mute pair is only watched for the client's hanging up.
      const short events = p.mute ? 0 : POLLIN;
      fds.push_back({p.client, events, 0});
      fds.push_back({p.scheduler, events, 0});
    }
    // The 50 ms limit lets the loop look at stopping_ even when no connection stirs.
    if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
    if ((fds[0].revents & POLLIN) != 0) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      const int scheduler = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const sockaddr_un address = addressOf(scheduler_);
      if (client >= 0 && scheduler >= 0 &&
          ::connect(scheduler, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        pairs.push_back({client, scheduler, false, false, {}});
      } else {
        if (client >= 0) ::close(client);
        if (scheduler >= 0) ::close(scheduler);
      }
    }
    // A pair accepted in this round has no entry in fds yet. With one older pair fds holds 3
    // entries, so i = 1 gives 4 < 3 and the new pair waits for the next poll.
    for (std::size_t i = 0; i < pairs.size() && 1 + 2 * i + 1 < fds.size(); ++i) {
      Pair& p = pairs[i];
      const short fromClient = fds[1 + 2 * i].revents;
      const short fromScheduler = fds[2 + 2 * i].revents;
      if (p.mute) {
        // poll reports these two even when no events were asked for.
        if ((fromClient & (POLLHUP | POLLERR)) != 0) p.closed = true;
        continue;
      }
      char buffer[65536];
      // Any event leads to a read, so a hang-up shows as a read of 0 bytes and closes the pair.
      if (fromClient != 0) {
        const ssize_t n = ::read(p.client, buffer, sizeof buffer);
        if (n <= 0 || !writeAll(p.scheduler, buffer, static_cast<std::size_t>(n))) p.closed = true;
      }
      if (!p.closed && fromScheduler != 0) {
        const ssize_t n = ::read(p.scheduler, buffer, sizeof buffer);
        if (n <= 0 || !writeAll(p.client, buffer, static_cast<std::size_t>(n))) {
          p.closed = true;
        } else {
          // The bytes have already reached the client, so it knows the job-id before the silence
          // starts. Joined to the kept tail, a name split as "job-" and "id" is still found.
          p.lastAnswerBytes += std::string_view(buffer, static_cast<std::size_t>(n));
          if (p.lastAnswerBytes.find(kJobIdAttribute) != std::string::npos) {
            p.mute = true;
            ++muted_;
          }
          if (p.lastAnswerBytes.size() > kJobIdAttribute.size())
            p.lastAnswerBytes.erase(0, p.lastAnswerBytes.size() - kJobIdAttribute.size());
        }
      }
    }
    // Closed pairs go only after the loop above, since erasing there would shift the pairs against
    // their fds entries.
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (!it->closed) {
        ++it;
        continue;
      }
      ::close(it->client);
      ::close(it->scheduler);
      it = pairs.erase(it);
    }
  }
  for (const Pair& p : pairs) {
    ::close(p.client);
    ::close(p.scheduler);
  }
}

}  // namespace sl::testing
