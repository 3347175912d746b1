// The recovery classes of the home by its purchase date, delimited by the cut-over day numbers
// of the recovery systems (both ends of each class included).
#pragma once

namespace sl::depreciation {

enum class DepreciationClass {
  kCls,              // before 1 January 1971
  kAdr,              // 1 January 1971 to 31 December 1980
  kAcrs15,           // 1 January 1981 to 15 March 1984
  kAcrs18FullMonth,  // 16 March 1984 to 22 June 1984, without mid-month convention
  kAcrs18MidMonth,   // 23 June 1984 to 8 May 1985, with mid-month convention
  kAcrs19,           // 9 May 1985 to 31 December 1986
  kMacrs,            // 1 January 1987 and later
};

// The first day number of each class after CLS. A fractional day number (a date part such as
// ".5") belongs to the class of the day it follows, so every value falls in exactly one class;
// only MACRS starts right above the last day of 1986, so half a day after it is MACRS already.
namespace cutover {
inline constexpr double kFirstAdr = 2440953;         // 1 January 1971
inline constexpr double kFirstAcrs15 = 2444606;      // 1 January 1981
inline constexpr double kFirstAcrs18Full = 2445776;  // 16 March 1984
inline constexpr double kFirstAcrs18Mid = 2445875;   // 23 June 1984
inline constexpr double kFirstAcrs19 = 2446195;      // 9 May 1985
inline constexpr double kLastAcrs19 = 2446796;       // 31 December 1986
}  // namespace cutover

DepreciationClass depreciationClassFor(float purchaseDayNumber);

}  // namespace sl::depreciation
