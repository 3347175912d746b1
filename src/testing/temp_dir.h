// A fresh temporary folder made the current directory for one test, removed afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sl::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

  // Helpers for the files of the folder (names relative to it).
  static void writeFile(const std::string& name, const std::string& bytes);
  static std::string readFile(const std::string& name);  // throws when missing
  static bool exists(const std::string& name);
  static std::vector<std::string> fileNames();  // sorted, without "." and ".."

 private:
  std::string path_;
  std::string previous_;
};

// The project's source folder (for tables/ and tests/golden/), from SL_SOURCE_DIR or the
// folder the test runs in.
std::string sourceDir();

}  // namespace sl::testing
