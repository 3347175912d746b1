// The office space screen: areas, the day-care question, hours and weeks, the percentage.
#pragma once

#include "platform/file_system.h"
#include "platform/screen/console.h"
#include "worksheet/worksheet_record.h"

namespace sl::entry {

// The home office percentage: by area (100 x office / home) unless both hours and weeks are
// set, then by time (100 / (home x kHoursInYear)) x office x hours used (hours x weeks, at
// most kHoursInYear), held in single precision.
float businessPercent(const worksheet::WorksheetRecord& record);

void officeSpaceScreen(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws);

}  // namespace sl::entry
