// A file system for fault tests: the real one, except that chosen calls fail with a chosen
// error number after a given number of successes.
#pragma once

#include "platform/app_error.h"
#include "platform/file_system.h"

#include <map>

namespace sl::testing {

// Lets a test make chosen file operations fail on demand while all else reaches the real disk. The
// test arms a call through failAfter; each override first goes through hit, which looks the call
// up in one map and either returns, so that the real operation runs, or throws before it starts. A
// call that was not armed behaves as in the base class.
enum class FsCall {
  kOpenReadWrite,
  kOpenReadOnly,
  kReplaceHead,
  kReplaceContent,
  kCreateWithContent,
  kOpenText,
  kAppend,
  kListDirectory,
  kFreeBytes
};

class FaultyFileSystem : public platform::PosixFileSystem {
 public:
  // The call succeeds `successes` times, then fails with `errorNumber` every time.
  void failAfter(FsCall call, int successes, platform::ErrorNumber errorNumber) {
    // Assigning replaces an earlier plan for the same call, its count included. With 2 successes,
    // two calls go through and the third throws; with 0, the first one does.
    faults_[call] = Fault{successes, errorNumber};
  }

  platform::Bytes openReadWrite(const std::string& name, std::size_t length) override {
    hit(FsCall::kOpenReadWrite);
    return PosixFileSystem::openReadWrite(name, length);
  }
  platform::Bytes openReadOnly(const std::string& name, std::size_t length) override {
    hit(FsCall::kOpenReadOnly);
    return PosixFileSystem::openReadOnly(name, length);
  }
  [[nodiscard]] bool replaceHead(const std::string& name, const platform::Bytes& head,
                                 const platform::HeadCheck& check) override {
    // A throw here comes before the base class is entered, so `check` is not run and the file
    // keeps its bytes.
    hit(FsCall::kReplaceHead);
    return PosixFileSystem::replaceHead(name, head, check);
  }
  void replaceContent(const std::string& name, const platform::Bytes& bytes) override {
    hit(FsCall::kReplaceContent);
    PosixFileSystem::replaceContent(name, bytes);
  }
  void createWithContent(const std::string& name, const platform::Bytes& bytes) override {
    hit(FsCall::kCreateWithContent);
    PosixFileSystem::createWithContent(name, bytes);
  }
  std::unique_ptr<platform::TextReader> openText(const std::string& name) override {
    hit(FsCall::kOpenText);
    return PosixFileSystem::openText(name);
  }
  void append(const std::string& name, std::string_view bytes) override {
    hit(FsCall::kAppend);
    PosixFileSystem::append(name, bytes);
  }
  std::vector<platform::DirEntry> listDirectory() override {
    hit(FsCall::kListDirectory);
    return PosixFileSystem::listDirectory();
  }
  std::uint64_t freeBytes() override {
    hit(FsCall::kFreeBytes);
    return PosixFileSystem::freeBytes();
  }

 private:
  struct Fault {
    // Counted down by hit and left at 0, so the failure lasts until failAfter arms the call again.
    int successesLeft;
    platform::ErrorNumber errorNumber;
  };
  void hit(FsCall call) {
    auto it = faults_.find(call);
    if (it == faults_.end()) return;
    if (it->second.successesLeft > 0) {
      --it->second.successesLeft;
      return;
    }
    throw platform::AppError(it->second.errorNumber, "injected fault");
  }
  std::map<FsCall, Fault> faults_;
};

}  // namespace sl::testing
