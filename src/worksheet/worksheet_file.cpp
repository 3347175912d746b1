// The worksheet file's load, store and create sequences.
#include "worksheet/worksheet_file.h"

#include <algorithm>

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

void loadWorksheet(platform::FileSystem& fs, Worksheet& ws) {
  platform::Bytes content = fs.openReadWrite(worksheetFileName(ws.name));
  ws.record = unpackWorksheetRecord(content);
  ws.filed = FiledRecord{ws.name, recordOf(content)};
}

StoreResult storeWorksheet(platform::FileSystem& fs, Worksheet& ws, WhenChanged whenChanged) {
  const std::string file = worksheetFileName(ws.name);
  const bool deletedMeanwhile = fs.probe(file).outcome == platform::ProbeOutcome::kNotFound;
  platform::Bytes content = fs.openReadWrite(file);
  const bool changedMeanwhile =
      !deletedMeanwhile && ws.filed && ws.filed->worksheetName == ws.name && ws.filed->bytes != recordOf(content);
  if (changedMeanwhile && whenChanged == WhenChanged::kKeep) return StoreResult::kChangedByAnother;
  RecordBytes record = packWorksheetRecord(ws.record);
  if (content.size() < kRecordLength) content.resize(kRecordLength, 0);
  std::copy(record.begin(), record.end(), content.begin());
  fs.replaceContent(file, content);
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
