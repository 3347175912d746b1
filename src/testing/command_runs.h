// The commands' tests: a fresh folder, the real file system of it, the in-memory printer and
// both output streams kept; a command line run as the program runs it.
#pragma once

#include "cli/command_line.h"
#include "cli/commands.h"
#include "platform/print/memory_printer.h"
#include "testing/temp_dir.h"
#include "worksheet/worksheet_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sl::testing {

inline std::string goldenFile(const std::string& file) {
  return TempDir::readFile(sourceDir() + "/tests/golden/" + file);
}

struct CommandRun {
  std::string shipped = sourceDir() + "/tables/";  // taken before the folder changes
  TempDir dir;
  platform::PosixFileSystem fs;
  platform::MemoryPrinter printer;  // no printer set up unless a test says so
  cli::MemoryOutput output;
  cli::CommandServices services{fs, printer, output};

  // The shipped rate tables, copied into the folder.
  void copyTables() const {
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
      if (entry.path().extension() == ".OVL") std::filesystem::copy_file(entry.path(), entry.path().filename());
  }

  void storeWorksheet(const std::string& name, const worksheet::WorksheetRecord& record) {
    worksheet::Worksheet ws{name, record};
    ASSERT_EQ(worksheet::storeWorksheet(fs, ws), worksheet::StoreResult::kStored);
  }

  // The command line after the program's name; the exit status as the program would end.
  int run(std::initializer_list<std::string_view> arguments) { return run(std::vector<std::string_view>(arguments)); }
  int run(const std::vector<std::string_view>& args) {
    output = {};
    const auto parsed = cli::parseCommandLine(args);
    if (const auto* refusal = std::get_if<cli::Refusal>(&parsed)) {
      output.complain(refusal->message);
      return 2;
    }
    return cli::runCommand(std::get<cli::Command>(parsed), services);
  }
};

}  // namespace sl::testing
