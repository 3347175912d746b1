// The expense entry screen: fifteen fields chosen by key or in quick entry, the leave step.
#pragma once

#include "platform/file_system.h"
#include "platform/screen/console.h"
#include "worksheet/worksheet_record.h"

namespace sl::entry {

void expenseEntryScreen(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws);

}  // namespace sl::entry
