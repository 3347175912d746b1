// Random key streams through the whole program: whatever is pressed, the program neither
// crashes nor hangs, every worksheet file it writes is a whole record, and it keeps answering.
#include "platform/memory_console.h"
#include "shell/program_keys.h"
#include "shell/studyledger.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace sl::shell {
namespace {

using sl::testing::TempDir;

void copyTables() {
  for (const auto& e : std::filesystem::directory_iterator(sl::testing::sourceDir() + "/tables"))
    if (e.path().extension() == ".OVL") std::filesystem::copy_file(e.path(), e.path().filename());
}

TEST(RandomKeys, ProgramSurvivesAnyKeys) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    TempDir dir;
    copyTables();
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> bytes(3000);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    platform::MemoryConsole con;
    scriptFromBytes(con, bytes.data(), bytes.size());
    platform::PosixFileSystem fs;
    try {
      runStudyledger(con, fs);
    } catch (const platform::ScriptExhausted&) {
    }
    for (const auto& name : TempDir::fileNames()) {
      if (name.size() > 4 && name.substr(name.size() - 4) == ".TXW" && !std::filesystem::is_directory(name)) {
        auto size = std::filesystem::file_size(name);
        EXPECT_TRUE(size == 0 || size == 78) << name << " has " << size << " bytes";
      }
      EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "temporary file left: " << name;
    }
  }
}

}  // namespace
}  // namespace sl::shell
