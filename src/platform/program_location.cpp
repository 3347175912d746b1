// The running program's folder.
#include "platform/program_location.h"

#include "platform/build_info.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace sl::platform {

std::string programDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return {};
  return exe.parent_path().string();
}

std::string installedTablesFolder(const std::string& programDirectory) {
  if (programDirectory.empty()) return {};
  for (std::string_view fromProgram : {kInstalledTablesFromProgram, kBuildTreeTablesFromProgram}) {
    const std::filesystem::path folder = (std::filesystem::path(programDirectory) / fromProgram).lexically_normal();
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return folder.string();
  }
  return {};
}

}  // namespace sl::platform
