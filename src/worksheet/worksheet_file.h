// The worksheet file: NAME.TXW in the current directory, one 78-byte record, and the load,
// store and create sequences every screen uses. Failures raise AppError.
#pragma once

#include "platform/file_system.h"
#include "worksheet/worksheet_record.h"

#include <string>
#include <string_view>

namespace sl::worksheet {

// The extension of every worksheet file, exactly as the file system holds it.
inline constexpr std::string_view kWorksheetExtension = ".TXW";

// `worksheetName` followed by ".TXW".
std::string worksheetFileName(const std::string& worksheetName);

// How a load opens the file: for reading and writing, as the screens do (creating an empty
// file when it is missing), or for reading alone, as the commands that only read do (a file
// that may be read but not written loads; a missing one is 53).
enum class LoadFor { kReadWrite, kReadOnly };

// Load: open (creating an empty file when it is missing), read record 1, unpack, close.
// Only the record is read, however long the file; a file shorter than 78 bytes reads as if
// padded with zero bytes. The record read is noted in ws.filed.
void loadWorksheet(platform::FileSystem& fs, Worksheet& ws, LoadFor loadFor = LoadFor::kReadWrite);

// What a store does when another program has stored the worksheet since this one loaded or
// stored it: keep the file as the other program left it, or replace it all the same.
enum class WhenChanged { kKeep, kReplace };
enum class StoreResult { kStored, kChangedByAnother };

// Store: pack the shared fields into record 1. The file is replaced as a whole, keeping any
// bytes it had behind the record (copied by the system, never read), so a failed store leaves
// the old file byte for byte, and a worksheet deleted meanwhile stays missing; the record
// written is noted in ws.filed.
// Before writing, the file's record is compared with the one noted in ws.filed for this
// worksheet, with the file locked from the compare to the rename, so two copies storing at
// once never overlap. When it differs, another program has stored the worksheet meanwhile:
// with kKeep nothing is written and the result is kChangedByAnother. A file deleted meanwhile
// holds nothing of anyone's and is written again at once.
[[nodiscard]] StoreResult storeWorksheet(platform::FileSystem& fs, Worksheet& ws,
                                         WhenChanged whenChanged = WhenChanged::kKeep);

// Create: the defaults (every real 0, the date "000000") set in the shared fields and written
// as a new 78-byte file. A failure leaves no file behind.
void createWorksheet(platform::FileSystem& fs, Worksheet& ws);
// The same with the given record in place of the defaults (a worksheet imported whole); the
// file must not exist yet.
void createWorksheet(platform::FileSystem& fs, Worksheet& ws, const WorksheetRecord& record);

}  // namespace sl::worksheet
