// One scripted print through the whole program, for callgrind to count: the in-memory
// console drives runStudyledger over the real file system in a fresh folder, from the
// title screen through Reports, Print WorkSheet and the printer key, back to the main menu
// and out through the exit. The printed stream is checked against its hand-written copy, so
// the count is of a print that came out right.
//
//     print_bench SOURCE_DIR      (the project folder: tables/ and tests/golden/)
#include "platform/file_system.h"
#include "platform/print/memory_printer.h"
#include "platform/screen/memory_console.h"
#include "shell/studyledger.h"
#include "testing/golden_worksheets.h"
#include "worksheet/worksheet_file.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: print_bench SOURCE_DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path source = fs::absolute(argv[1]);
  char folderTemplate[] = "/tmp/sl-print-bench.XXXXXX";
  if (::mkdtemp(folderTemplate) == nullptr) return 2;
  const fs::path folder = folderTemplate;
  fs::copy_file(source / "tables" / "MACRS.OVL", folder / "MACRS.OVL");
  fs::current_path(folder);

  // Bought in 1987: the year's depreciation comes from MACRS.OVL, with no questions.
  const sl::testing::golden::GoldenCase c = sl::testing::golden::areaBasisBothCarried();
  sl::platform::PosixFileSystem files;
  sl::worksheet::Worksheet stored{c.worksheetName, c.record};
  sl::worksheet::storeWorksheet(files, stored);

  sl::platform::MemoryConsole con;
  sl::platform::MemoryPrinter printer;          // no printer and a stand-in PDF: the program's own work alone
  con.type(" ");                                // the title screen
  con.type("1").type(c.worksheetName).enter();  // Reports: the worksheet is chosen first
  con.type("1").type(" ");                      // Print WorkSheet, the printer is ready
  con.type("3").type("5").type("y");            // back to the main menu, and out
  int status = 0;
  try {
    sl::shell::runStudyledger(con, files, printer);
  } catch (const sl::platform::ScriptExhausted&) {
    std::fprintf(stderr, "print_bench: the program waited for more keys than the script has\n");
    status = 1;
  }
  const std::string printed = readFile(folder / (c.worksheetName + ".PRN"));
  const std::string expected = readFile(source / "tests" / "golden" / c.goldenFile);
  if (status == 0 && printed != expected) {
    std::fprintf(stderr, "print_bench: the print (%zu bytes) differs from %s (%zu bytes)\n", printed.size(),
                 c.goldenFile.c_str(), expected.size());
    status = 1;
  }
  if (status == 0) std::printf("printed %zu bytes, as expected\n", printed.size());
  fs::current_path(source);
  fs::remove_all(folder);
  return status;
}
