// The store of the entry screens and its question when another program changed the file.
#include "entry/store_question.h"

#include "platform/screen/key.h"
#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/waits.h"
#include "worksheet/worksheet_file.h"

namespace sl::entry {
namespace {

using namespace sl::ui;

constexpr int kQuestionColumn = 3;  // centred: 75 characters in 80 columns

// Only a key pressed after the question was shown answers it: the question comes unasked,
// and a key typed ahead for the screen's next step must not overwrite another's input.
void dropWaitingKeys(platform::Console& con) {
  while (con.takeKey()) {
  }
}

bool replaceConfirmed(platform::Console& con, int row) {
  auto& s = con.screen();
  s.color(kTextColor, kBlack);
  s.blank(row, 1, platform::CellScreen::kCols);
  con.beep();
  putText(s, row, kQuestionColumn, kChangedByAnotherQuestion, kHighlightColor, kFrameColor);
  dropWaitingKeys(con);
  const bool yes = platform::isYes(keyWait(con));
  s.color(kTextColor, kBlack);
  s.blank(row, 1, platform::CellScreen::kCols);
  return yes;
}

}  // namespace

StoreEnd storeAskingFirst(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws, int row) {
  if (worksheet::storeWorksheet(fs, ws) == worksheet::StoreResult::kStored) return StoreEnd::kStored;
  if (!replaceConfirmed(con, row)) return StoreEnd::kKept;
  (void)worksheet::storeWorksheet(fs, ws, worksheet::WhenChanged::kReplace);  // kReplace always stores
  return StoreEnd::kStored;
}

}  // namespace sl::entry
