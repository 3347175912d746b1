// The interview for homes bought 1981-1986: whether depreciation was deducted before, whether
// straight line was elected and over which life, settling the rate table file and the line
// that names the method. Every answer is a typed line compared whole, in either case;
// "M" leaves for the main menu.
#pragma once

#include "depreciation/classify_depreciation.h"
#include "depreciation/depreciation_class.h"

namespace sl::depreciation {

// For the four ACRS classes only (std::invalid_argument otherwise). Owns the screen from its
// first beep to its return; file errors raise AppError.
DepreciationResult depreciationInterview(platform::Console& con, platform::FileSystem& fs,
                                         const worksheet::WorksheetRecord& record, RateTable& rateTable,
                                         DepreciationClass cls);

}  // namespace sl::depreciation
