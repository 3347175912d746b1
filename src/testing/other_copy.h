// Another copy of the program working in the same folder, for tests of two copies on one
// worksheet. What it does to a file happens the way the program itself does it (a whole file
// renamed over the old one, a delete, a create), at the moment the test chooses: as a rule
// from a MemoryConsole check while the copy under test waits for a key.
#pragma once

#include "platform/file_system.h"

#include <string>

namespace sl::testing {

class OtherCopy {
 public:
  void stores(const std::string& file, const std::string& bytes) { fs_.replaceContent(file, toBytes(bytes)); }
  void creates(const std::string& file, const std::string& bytes) { fs_.createWithContent(file, toBytes(bytes)); }
  void deletes(const std::string& file) { (void)fs_.removeFile(file); }  // gone either way

 private:
  static platform::Bytes toBytes(const std::string& bytes) { return platform::Bytes(bytes.begin(), bytes.end()); }
  platform::PosixFileSystem fs_;
};

}  // namespace sl::testing
