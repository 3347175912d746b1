// The fifteen rate table files: each file's name and the number of recovery years read from it.
#pragma once

#include <array>
#include <string_view>

namespace sl::depreciation {

struct RateTableFile {
  std::string_view name;  // a bare name: the current directory's file, else the installed one
  int years;              // recovery years read: the first years x 12 numbers of the file
};

inline constexpr RateTableFile kAcrsOvl{"ACRS.OVL", 16};
inline constexpr RateTableFile kAcrs2Ovl{"ACRS2.OVL", 19};
inline constexpr RateTableFile kAcrs3Ovl{"ACRS3.OVL", 19};
inline constexpr RateTableFile kAcrs4Ovl{"ACRS4.OVL", 20};
inline constexpr RateTableFile kAcrsSlOvl{"ACRSSL.OVL", 16};
inline constexpr RateTableFile kAcrsSl2Ovl{"ACRSSL2.OVL", 19};
inline constexpr RateTableFile kAcrsSl3Ovl{"ACRSSL3.OVL", 19};
inline constexpr RateTableFile kAcrsSl4Ovl{"ACRSSL4.OVL", 20};
inline constexpr RateTableFile kAcrsSl5Ovl{"ACRSSL5.OVL", 36};
inline constexpr RateTableFile kAcrsSl6Ovl{"ACRSSL6.OVL", 36};
inline constexpr RateTableFile kAcrsSl7Ovl{"ACRSSL7.OVL", 36};
inline constexpr RateTableFile kAcrsSl8Ovl{"ACRSSL8.OVL", 46};
inline constexpr RateTableFile kAcrsSl9Ovl{"ACRSSL9.OVL", 46};
inline constexpr RateTableFile kAcrsSl10Ovl{"ACRSSL10.OVL", 46};
inline constexpr RateTableFile kMacrsOvl{"MACRS.OVL", 29};

inline constexpr std::array<RateTableFile, 15> kRateTableFiles = {
    kAcrsOvl,    kAcrs2Ovl,   kAcrs3Ovl,   kAcrs4Ovl,   kAcrsSlOvl,  kAcrsSl2Ovl,  kAcrsSl3Ovl, kAcrsSl4Ovl,
    kAcrsSl5Ovl, kAcrsSl6Ovl, kAcrsSl7Ovl, kAcrsSl8Ovl, kAcrsSl9Ovl, kAcrsSl10Ovl, kMacrsOvl,
};

// The file of that name among the fifteen, or nullptr.
constexpr const RateTableFile* findRateTableFile(std::string_view name) {
  for (const auto& f : kRateTableFiles)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace sl::depreciation
