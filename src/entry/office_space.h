// The office space screen: areas, the day-care question, hours and weeks, the percentage.
#pragma once

#include "platform/console.h"
#include "platform/file_system.h"
#include "worksheet/worksheet_record.h"

namespace sl::entry {

void officeSpaceScreen(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws);

}  // namespace sl::entry
