// The worksheet file's load, store and create sequences.
#include "worksheet/worksheet_file.h"

#include <algorithm>
#include <optional>

namespace sl::worksheet {

std::string worksheetFileName(const std::string& worksheetName) {
  return worksheetName + std::string(kWorksheetExtension);
}

namespace {

// Record 1 of the file's bytes, missing bytes read as zero bytes.
RecordBytes recordOf(const platform::Bytes& content) {
  RecordBytes record{};
  std::copy_n(content.begin(), std::min(content.size(), kRecordLength), record.begin());
  return record;
}

}  // namespace

void loadWorksheet(platform::FileSystem& fs, Worksheet& ws, LoadFor loadFor) {
  const std::string file = worksheetFileName(ws.name);
  const platform::Bytes content =
      loadFor == LoadFor::kReadOnly ? fs.openReadOnly(file, kRecordLength) : fs.openReadWrite(file, kRecordLength);
  ws.record = unpackWorksheetRecord(content);
  ws.filed = FiledRecord{ws.name, recordOf(content)};
}

StoreResult storeWorksheet(platform::FileSystem& fs, Worksheet& ws, WhenChanged whenChanged) {
  const RecordBytes record = packWorksheetRecord(ws.record);
  // The file's record is compared under the store's lock, so no other copy's store can come
  // between this compare and this store. A file deleted meanwhile holds nobody's input.
  const auto mayStore = [&](const std::optional<platform::Bytes>& current) {
    const bool changedMeanwhile =
        current && ws.filed && ws.filed->worksheetName == ws.name && ws.filed->bytes != recordOf(*current);
    return !changedMeanwhile || whenChanged == WhenChanged::kReplace;
  };
  if (!fs.replaceHead(worksheetFileName(ws.name), platform::Bytes(record.begin(), record.end()), mayStore))
    return StoreResult::kChangedByAnother;
  ws.filed = FiledRecord{ws.name, record};
  return StoreResult::kStored;
}

void createWorksheet(platform::FileSystem& fs, Worksheet& ws) { createWorksheet(fs, ws, WorksheetRecord::defaults()); }

void createWorksheet(platform::FileSystem& fs, Worksheet& ws, const WorksheetRecord& record) {
  RecordBytes bytes = packWorksheetRecord(record);
  fs.createWithContent(worksheetFileName(ws.name), platform::Bytes(bytes.begin(), bytes.end()));
  ws.record = record;
  ws.filed = FiledRecord{ws.name, bytes};
}

}  // namespace sl::worksheet
