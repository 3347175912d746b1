// Fuzzer: random key streams through the whole program on the in-memory console, in a scratch
// folder of its own that holds the fifteen rate table files, so every screen can be reached:
// the main menu, worksheet selection, Reports and the print with its interview, Office Space,
// Expenses, the Files menu and the exit. After each run every worksheet file must still be
// empty or one whole record, with no temporary file of a store left behind.
#include "platform/print/memory_printer.h"
#include "platform/screen/memory_console.h"
#include "shell/program_keys.h"
#include "shell/program_run_folder.h"
#include "shell/studyledger.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The shipped rate tables: from the source folder named by SL_SOURCE_DIR, else from the source
// folder this file was built from.
fs::path tablesFolder() {
  if (const char* src = std::getenv("SL_SOURCE_DIR")) return fs::path(src) / "tables";
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "tables";
}

// The scratch folder lies in the temporary folder (TMPDIR) and stays when the fuzzer ends, as
// libFuzzer leaves without running exit handlers; scripts/fuzz.sh gives each run a TMPDIR of
// its own and removes it afterwards.
struct Scratch {
  fs::path home;  // the fuzzer's own working folder, where libFuzzer reads and writes its files
  fs::path dir;
  std::vector<fs::path> tables;  // the originals, copied back whenever one goes missing
};

Scratch& scratch() {
  static Scratch s = [] {
    Scratch made;
    made.home = fs::current_path();
    made.dir = fs::temp_directory_path() / ("studyledger-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(made.dir);
    made.tables = sl::shell::rateTableFiles(tablesFolder());
    if (made.tables.empty()) std::abort();  // without them the print never gets past its table
    return made;
  }();
  return s;
}

// Each run starts from the same folder: the rate tables as shipped and nothing else.
void resetFolder(const Scratch& s) {
  for (const auto& e : fs::directory_iterator(".")) {
    bool shipped = false;
    for (const auto& table : s.tables) shipped = shipped || e.path().filename() == table.filename();
    if (!shipped || !e.is_regular_file()) fs::remove_all(e.path());
  }
  sl::shell::copyMissingTables(s.tables);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program works in the current folder; libFuzzer reads its corpus by relative names
  // between runs, so the scratch folder is current only while the program runs.
  const Scratch& s = scratch();
  fs::current_path(s.dir);
  resetFolder(s);
  sl::platform::MemoryConsole con;
  sl::shell::scriptFromBytes(con, data, size);
  sl::platform::PosixFileSystem files;
  sl::platform::MemoryPrinter printer;
  try {
    sl::shell::runStudyledger(con, files, printer);
  } catch (const sl::platform::ScriptExhausted&) {
  }
  if (const std::string damaged = sl::shell::damagedFile(); !damaged.empty()) {
    std::fprintf(stderr, "%s\n", damaged.c_str());
    std::abort();
  }
  fs::current_path(s.home);
  return 0;
}
