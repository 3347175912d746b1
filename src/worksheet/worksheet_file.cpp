// The worksheet file's load, store and create sequences.
#include "worksheet/worksheet_file.h"

namespace sl::worksheet {

std::string worksheetFileName(const std::string& worksheetName) {
  return worksheetName + std::string(kWorksheetExtension);
}

void loadWorksheet(platform::FileSystem& fs, Worksheet& ws) {
  platform::Bytes content = fs.openReadWrite(worksheetFileName(ws.name));
  ws.record = unpackWorksheetRecord(content);
}

void storeWorksheet(platform::FileSystem& fs, const Worksheet& ws) {
  const std::string file = worksheetFileName(ws.name);
  platform::Bytes content = fs.openReadWrite(file);
  RecordBytes record = packWorksheetRecord(ws.record);
  if (content.size() < kRecordLength) content.resize(kRecordLength, 0);
  std::copy(record.begin(), record.end(), content.begin());
  fs.replaceContent(file, content);
}

void createWorksheet(platform::FileSystem& fs, Worksheet& ws) {
  WorksheetRecord defaults = WorksheetRecord::defaults();
  RecordBytes record = packWorksheetRecord(defaults);
  fs.createWithContent(worksheetFileName(ws.name), platform::Bytes(record.begin(), record.end()));
  ws.record = defaults;
}

}  // namespace sl::worksheet
