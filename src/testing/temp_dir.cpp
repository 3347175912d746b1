// Temporary working folders for tests.
#include "testing/temp_dir.h"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sl::testing {

namespace fs = std::filesystem;

// Moves the whole process into a new, uniquely named folder and back again when the object ends.
// The static helpers take relative names, so they work on whatever folder is current at the time
// of the call. Since the current folder is shared by the process, nested objects must end in
// reverse order.
TempDir::TempDir() {
  previous_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "studyledger-test-XXXXXX").string();
  // mkdtemp writes the unique name over the six X's, so it needs a writable buffer ending in a
  // null.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
  fs::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The process leaves the folder before it is removed. Errors go into ec here, because an
  // exception leaving a destructor would end the program.
  fs::current_path(previous_, ec);
  // Make everything removable again (tests may have made parts read-only).
  for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  // The walk above does not visit the top folder itself.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void TempDir::writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::string TempDir::readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::exists(const std::string& name) {
  std::error_code ec;
  return fs::exists(name, ec);
}

std::vector<std::string> TempDir::fileNames() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(".")) out.push_back(e.path().filename().string());
  // Directory iteration has no fixed order; sorting lets tests compare the list directly.
  std::sort(out.begin(), out.end());
  return out;
}

std::string sourceDir() {
  // Without the variable the answer follows the current folder, so ask before a TempDir changes
  // it.
  if (const char* d = std::getenv("SL_SOURCE_DIR")) return d;
  return fs::current_path().string();
}

}  // namespace sl::testing
