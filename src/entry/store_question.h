// The store of the entry screens, and the question they ask first when another program (a
// second copy on the same worksheet, in another window) has stored the worksheet since the
// screen read it.
#pragma once

#include "platform/file_system.h"
#include "platform/screen/console.h"
#include "worksheet/worksheet_record.h"

#include <string_view>

namespace sl::entry {

inline constexpr std::string_view kChangedByAnotherQuestion =
    " Another program has changed this worksheet.  Overwrite its changes? (Y/N) ";

enum class StoreEnd { kStored, kKept };

// Stores the worksheet. When another program has stored it since this screen read it, the
// question stands on `row` first (a beep, highlightColor on frameColor, keys typed ahead
// dropped); Y replaces the file, any other key keeps it as the other program left it and
// gives kKept. The row is blank in textColor on black afterwards.
[[nodiscard]] StoreEnd storeAskingFirst(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws,
                                        int row);

}  // namespace sl::entry
