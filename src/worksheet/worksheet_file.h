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

// Load: open (creating an empty file when it is missing), read record 1, unpack, close.
// A file shorter than 78 bytes reads as if padded with zero bytes.
void loadWorksheet(platform::FileSystem& fs, Worksheet& ws);

// Store: pack the shared fields into record 1. The file is replaced as a whole, keeping any
// bytes it had behind the record, so a failed store leaves the old file byte for byte.
void storeWorksheet(platform::FileSystem& fs, const Worksheet& ws);

// Create: the defaults (every real 0, the date "000000") set in the shared fields and written
// as a new 78-byte file. A failure leaves no file behind.
void createWorksheet(platform::FileSystem& fs, Worksheet& ws);

}  // namespace sl::worksheet
