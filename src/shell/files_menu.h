// The Files menu: get a different worksheet, list, delete and rename worksheet files.
#pragma once

#include "platform/file_system.h"
#include "platform/screen/console.h"
#include "worksheet/worksheet_record.h"

#include <vector>

namespace sl::shell {

// The worksheet files that Display File Names lists: the entries of the current directory whose
// names end in exactly ".TXW" (a folder of such a name too), sorted by name.
std::vector<platform::DirEntry> worksheetEntries(platform::FileSystem& fs);

void filesMenuScreen(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws);

}  // namespace sl::shell
