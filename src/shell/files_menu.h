// The Files menu: get a different worksheet, list, delete and rename worksheet files.
#pragma once

#include "platform/file_system.h"
#include "platform/screen/console.h"
#include "worksheet/worksheet_record.h"

namespace sl::shell {

void filesMenuScreen(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws);

}  // namespace sl::shell
