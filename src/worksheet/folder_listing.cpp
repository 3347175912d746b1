// The worksheet files of the current folder.
#include "worksheet/folder_listing.h"

#include "worksheet/worksheet_file.h"

#include <algorithm>
#include <utility>

namespace sl::worksheet {

// Sorted by name so the listing is stable. The extension must be exactly ".TXW": selecting
// SMITH opens SMITH.TXW, so a lower-case smith.txw is not a worksheet of this program.
std::vector<platform::DirEntry> worksheetEntries(platform::FileSystem& fs) {
  std::vector<platform::DirEntry> found;
  for (platform::DirEntry& e : fs.listDirectory())
    if (e.name.ends_with(kWorksheetExtension)) found.push_back(std::move(e));
  std::sort(found.begin(), found.end(),
            [](const platform::DirEntry& a, const platform::DirEntry& b) { return a.name < b.name; });
  return found;
}

}  // namespace sl::worksheet
