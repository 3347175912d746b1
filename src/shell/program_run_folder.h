// The working folder of a whole-program run on scripted keys, for the random-key test and the
// fuzzer: the shipped rate tables put into it, so every screen can be reached, and the check of
// what the run left behind.
#pragma once

#include "worksheet/worksheet_record.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sl::shell {

// The rate table files (*.OVL) of a folder, as absolute paths.
inline std::vector<std::filesystem::path> rateTableFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> tables;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".OVL") tables.push_back(std::filesystem::absolute(e.path()));
  return tables;
}

// Copies into the current folder each of `tables` that it lacks.
inline void copyMissingTables(const std::vector<std::filesystem::path>& tables) {
  for (const auto& table : tables)
    if (!std::filesystem::exists(table.filename())) std::filesystem::copy_file(table, table.filename());
}

// What a run must never leave in the current folder, whatever was pressed: a worksheet file
// that is neither empty (opened after it was renamed away) nor one whole record, or the
// temporary file of a store. Empty when there is none; else the file and what is wrong.
inline std::string damagedFile() {
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) return name + ": a store's temporary file left behind";
    if (name.ends_with(".TXW") && e.is_regular_file() && e.file_size() != 0 &&
        e.file_size() != worksheet::kRecordLength)
      return name + ": " + std::to_string(e.file_size()) + " bytes";
  }
  return "";
}

}  // namespace sl::shell
