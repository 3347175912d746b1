// The fixture of the entry screens' tests: one screen on the in-memory console, in a fresh
// folder, on the worksheet HOME, its file given and read back as bytes.
#pragma once

#include "platform/file_system.h"
#include "platform/screen/console.h"
#include "platform/screen/memory_console.h"
#include "testing/script_runs.h"
#include "testing/temp_dir.h"
#include "testing/worksheet_images.h"
#include "worksheet/worksheet_record.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sl::testing {

// The worksheet every entry screen test works on.
inline constexpr std::string_view kWorksheetFile = "HOME.TXW";

template <void (*Screen)(platform::Console&, platform::FileSystem&, worksheet::Worksheet&)>
class EntryScreenTest : public ::testing::Test {
 protected:
  EntryScreenTest() { ws.name = "HOME"; }

  void givenFile(const FileImage& image) { TempDir::writeFile(std::string(kWorksheetFile), image.bytes()); }
  std::string fileBytes() const { return TempDir::readFile(std::string(kWorksheetFile)); }
  bool run() {
    return runsToEnd([&] { Screen(con, fs, ws); });
  }
  // Runs the screen from its start on a fresh console given only these keys.
  bool runKeys(std::string_view keys) {
    con = platform::MemoryConsole();
    con.type(keys);
    return run();
  }
  const platform::CellScreen& screen() const { return con.screen(); }

  TempDir dir;
  platform::MemoryConsole con;
  platform::PosixFileSystem fs;
  worksheet::Worksheet ws;
};

}  // namespace sl::testing
