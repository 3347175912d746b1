// The worksheet files of the current folder, as Display File Names and the list command see
// them.
#pragma once

#include "platform/file_system.h"

#include <vector>

namespace sl::worksheet {

// The entries of the current folder whose names end in exactly ".TXW" (a folder of such a name
// too), sorted by name.
std::vector<platform::DirEntry> worksheetEntries(platform::FileSystem& fs);

}  // namespace sl::worksheet
