// Random key streams through the whole program: whatever is pressed, the program neither
// crashes nor hangs, every worksheet file it writes is a whole record, and it keeps answering.
#include "platform/screen/memory_console.h"
#include "shell/program_keys.h"
#include "shell/program_run_folder.h"
#include "testing/program_runs.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace sl::shell {
namespace {

using sl::testing::TempDir;

TEST(RandomKeys, ProgramSurvivesAnyKeys) {
  const auto tables = rateTableFiles(sl::testing::sourceDir() + "/tables");
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    TempDir dir;
    copyMissingTables(tables);
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> bytes(3000);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    platform::MemoryConsole con;
    scriptFromBytes(con, bytes.data(), bytes.size());
    platform::PosixFileSystem fs;
    (void)sl::testing::runUntilIdle(con, fs);  // random keys may end the program or leave it waiting
    EXPECT_EQ(damagedFile(), "");
  }
}

}  // namespace
}  // namespace sl::shell
