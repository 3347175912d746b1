// The recovery class by day number.
#include "depreciation/depreciation_class.h"

namespace sl::depreciation {

DepreciationClass depreciationClassFor(float purchaseDayNumber) {
  const double day = purchaseDayNumber;
  if (day > cutover::kLastAcrs19) return DepreciationClass::kMacrs;
  struct Band {
    double next;  // the first day number of the following class
    DepreciationClass cls;
  };
  static constexpr Band kBands[] = {
      {cutover::kFirstAdr, DepreciationClass::kCls},
      {cutover::kFirstAcrs15, DepreciationClass::kAdr},
      {cutover::kFirstAcrs18Full, DepreciationClass::kAcrs15},
      {cutover::kFirstAcrs18Mid, DepreciationClass::kAcrs18FullMonth},
      {cutover::kFirstAcrs19, DepreciationClass::kAcrs18MidMonth},
  };
  for (const Band& b : kBands)
    if (day < b.next) return b.cls;
  return DepreciationClass::kAcrs19;
}

}  // namespace sl::depreciation
