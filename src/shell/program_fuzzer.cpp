// Fuzzer: random key streams through the whole program on the in-memory console.
#include "platform/memory_console.h"
#include "shell/program_keys.h"
#include "shell/studyledger.h"

#include <filesystem>
#include <unistd.h>

namespace {

// Runs in one scratch folder of its own; worksheets the keys create are removed each time.
void enterScratchFolder() {
  static bool entered = false;
  if (entered) return;
  auto dir = std::filesystem::temp_directory_path() / ("studyledger-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  if (const char* src = std::getenv("SL_SOURCE_DIR"))
    for (const auto& e : std::filesystem::directory_iterator(std::string(src) + "/tables"))
      if (e.path().extension() == ".OVL")
        std::filesystem::copy_file(e.path(), dir / e.path().filename(), std::filesystem::copy_options::skip_existing);
  std::filesystem::current_path(dir);
  entered = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enterScratchFolder();
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().extension() != ".OVL") std::filesystem::remove_all(e.path());
  sl::platform::MemoryConsole con;
  sl::shell::scriptFromBytes(con, data, size);
  sl::platform::PosixFileSystem fs;
  try {
    sl::shell::runStudyledger(con, fs);
  } catch (const sl::platform::ScriptExhausted&) {
  }
  return 0;
}
