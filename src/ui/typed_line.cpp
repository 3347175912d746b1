// The typed line.
#include "ui/typed_line.h"

#include "platform/screen/cell_screen.h"

#include <algorithm>

namespace sl::ui {
namespace {

// Redraws the visible part of the line from startCol: the whole line when it fits,
// otherwise its tail, always leaving the cell for the cursor inside the row.
void echo(platform::CellScreen& s, int row, int startCol, const std::string& line, size_t shownBefore) {
  const size_t room = static_cast<size_t>(platform::CellScreen::kCols - startCol);  // cells left of the last one
  // With room for 10 cells, a 12-character line shows its last 10.
  std::string shown = line.size() <= room ? line : line.substr(line.size() - room);
  std::string padded = shown;
  // Blanks cover what the previous echo left: after Backspace takes 5 characters to 4, one space
  // wipes the fifth.
  if (padded.size() < shownBefore) padded.append(shownBefore - padded.size(), ' ');
  s.locate(row, startCol);
  s.print(padded);
  // The padding moved the position too far, so it goes back to just behind the text.
  s.locate(row, startCol + static_cast<int>(shown.size()));
}

// Must agree with the room echo() computes, or the padding would miss stale cells.
size_t shownLength(int startCol, size_t lineLength) {
  return std::min(lineLength, static_cast<size_t>(platform::CellScreen::kCols - startCol));
}

}  // namespace

std::string readTypedLine(platform::Console& con) {
  auto& s = con.screen();
  // Done before row and startCol are read, since every echo returns to them.
  if (s.wrapPending()) s.newline();
  const int row = s.position().row;
  const int startCol = s.position().col;
  std::string line;
  s.setCursorVisible(true);
  for (;;) {
    platform::KeyText k = con.readLineKey();
    if (platform::isSpecialKey(k) || k.size() != 1) continue;
    // Unsigned, so that CP437 codes from 128 up don't turn negative and fail the test against 32.
    const auto c = static_cast<unsigned char>(k[0]);
    if (c == platform::kEnter) break;
    const size_t before = shownLength(startCol, line.size());
    if (c == platform::kBackspace || c == 127) {
      if (!line.empty()) {
        line.pop_back();
        echo(s, row, startCol, line, before);
      }
      continue;
    }
    if (c < 32) continue;
    // Tested after Backspace, so a full line can still be shortened.
    if (line.size() >= static_cast<size_t>(kMaxTypedLine)) {
      con.beep();
      continue;
    }
    line.push_back(static_cast<char>(c));
    echo(s, row, startCol, line, before);
  }
  s.setCursorVisible(false);
  s.newline();
  return line;
}

bool isLetterLine(std::string_view line, char upperLetter) {
  // The size test comes first, so an empty line is never indexed; 'M' also matches 77 - 65 + 97 =
  // 109, 'm'.
  return line.size() == 1 && (line[0] == upperLetter || line[0] == upperLetter - 'A' + 'a');
}

}  // namespace sl::ui
