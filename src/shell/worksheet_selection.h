// Choosing the current worksheet by name: the name entry of the main menu, the candidate
// name, and the existence test shared with the Files menu.
#pragma once

#include "platform/file_system.h"
#include "platform/screen/console.h"
#include "worksheet/worksheet_record.h"

#include <string>
#include <string_view>

namespace sl::shell {

enum class SelectionOutcome { kFound, kCreated, kDeclined, kUnreachable };

// The existence test on ws.name (already set): found, or the creation question for a missing
// file, or the unreachable screen (also for a name no worksheet may have: worksheet::
// worksheetNameFault). Declined and unreachable clear ws.name. Its own handling
// replaces the error screens while it runs; a failed creation shows its error screen here and
// counts as unreachable (nothing created, no worksheet current).
[[nodiscard]] SelectionOutcome existenceTest(platform::Console& con, platform::FileSystem& fs,
                                             worksheet::Worksheet& ws);

// The main menu's name entry; true when a worksheet is current afterwards.
[[nodiscard]] bool worksheetNameEntry(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws);

}  // namespace sl::shell
