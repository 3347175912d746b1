// The Files menu and its four sub-screens: get a different worksheet, list the worksheet
// files, delete one, rename one.
#include "shell/files_menu.h"

#include "platform/app_error.h"
#include "platform/screen/key.h"
#include "shell/worksheet_selection.h"
#include "ui/banner.h"
#include "ui/bottom_prompt.h"
#include "ui/clear_screen.h"
#include "ui/error_flash.h"
#include "ui/frame.h"
#include "ui/menu_choices.h"
#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/typed_line.h"
#include "ui/waits.h"
#include "worksheet/folder_listing.h"
#include "worksheet/name_rules.h"
#include "worksheet/worksheet_file.h"

#include <optional>
#include <string>
#include <vector>

namespace sl::shell {
namespace {

using namespace sl::ui;
using worksheet::candidateName;
using worksheet::CutAtPoint;
using worksheet::kMaxNameLength;
using worksheet::worksheetFileNameFor;

// A name too long to be chosen as a worksheet is refused with this flash at row 14.
constexpr std::string_view kNameTooLong = " File Name must be 8 characters or less ";
// A new name of a rename with a point in it is refused with worksheet::kNameHasPoint, at the
// same place.

// Every sub-screen leaves through 'M' and says so in the same bottom prompt.
void drawSubScreenPrompt(platform::CellScreen& s) { drawBottomPrompt(s, 24, "Enter 'M' to return to Files Menu"); }

// A typed line read at (row, col) in highlightColor; the colors are textColor afterwards.
std::string readLineAt(platform::Console& con, int row, int col) {
  auto& s = con.screen();
  s.locate(row, col);
  s.color(kHighlightColor, kBlack);
  std::string line = readTypedLine(con);
  s.color(kTextColor, kBlack);
  return line;
}

// The Are You Sure question of Delete and Rename; true for Y in either case.
bool confirmed(platform::Console& con, int row) {
  auto& s = con.screen();
  putText(s, ScreenText{row, 31, "Are You Sure? (Y/N)", kTitleColor});
  s.color(kTextColor, kBlack);
  return platform::isYes(keyWait(con));
}

void drawFilesMenu(platform::CellScreen& s, const std::string& worksheetName) {
  clearScreen(s);
  drawFrameTopAndSides(s, FrameStyle::kSingle);
  putText(s, ScreenText{3, 36, "F I L E S", kTitleColor});
  drawFileBanner(s, 5, worksheetName);
  drawFrameBottom(s, FrameStyle::kSingle);
  putText(s, ScreenText{25, 33, "Select Function", kHighlightColor});
  constexpr std::string_view kLabels[] = {"Get a Different File", "Display File Names", "Delete a File",
                                          "Rename a File", "Main Menu"};
  drawMenuChoices(s, 10, 30, "  ", kLabels);
}

enum class GetFileEnd { kBackToFilesMenu, kToMainMenu };

GetFileEnd getDifferentFile(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws) {
  auto& s = con.screen();
  for (;;) {
    clearScreen(s);
    putText(s, ScreenText{2, 30, "Get A Different File", kTitleColor});
    drawSubScreenPrompt(s);
    putText(s, ScreenText{12, 5, "File Name: ", kTextColor});
    const std::string line = readLineAt(con, 12, 16);
    if (isLetterLine(line, 'M')) return GetFileEnd::kBackToFilesMenu;
    const std::string candidate = candidateName(line);
    if (candidate.size() > kMaxNameLength) {
      errorFlash(con, {.message = kNameTooLong, .row = 14, .col = 5, .waitSeconds = 10, .blank = FlashBlank::kNone});
      continue;  // the whole sub-screen is drawn again
    }
    ws.name = upperCase(candidate);
    s.color(kHighlightColor, kBlack);
    s.blank(12, 36, 40);
    s.locate(12, 16);
    s.print(ws.name);
    s.color(kTextColor, kBlack);
    const SelectionOutcome outcome = existenceTest(con, fs, ws);
    s.color(kTextColor, kBlack);
    if (outcome == SelectionOutcome::kFound || outcome == SelectionOutcome::kCreated)
      return GetFileEnd::kBackToFilesMenu;
    return GetFileEnd::kToMainMenu;  // the existence test has cleared the name
  }
}

// One entry of the listing: the name before ".TXW" padded to 8, the extension with its point
// (4 characters), then 6 blanks or "<DIR> ". A Linux name may be longer than 8 characters
// before its extension; it is shown whole rather than cut, so that entry is wider than 18.
std::string listingEntry(const platform::DirEntry& entry) {
  using worksheet::kWorksheetExtension;
  std::string base = entry.name.substr(0, entry.name.size() - kWorksheetExtension.size());
  if (base.size() < 8) base.append(8 - base.size(), ' ');
  return base + std::string(kWorksheetExtension) + (entry.isDirectory ? "<DIR> " : "      ");
}

// The listing is written item by item with line ends, so a listing longer than the screen
// scrolls rows 1 to 24 like any long listing.
void writeListing(platform::CellScreen& s, platform::FileSystem& fs) {
  const std::vector<platform::DirEntry> entries = worksheet::worksheetEntries(fs);
  if (entries.empty()) throw platform::AppError(platform::err::kFileNotFound, "no file matches *.TXW");
  // There is no drive letter here: the first line is the current directory's absolute path.
  s.print(fs.currentDirectory());
  s.newline();
  for (const platform::DirEntry& e : entries) {
    const std::string text = listingEntry(e);
    const int used = s.wrapPending() ? platform::CellScreen::kCols : s.position().col - 1;
    // As many entries to a line as fit in 80 columns: four of 18, fewer when names are long.
    if (used > 0 && used + static_cast<int>(text.size()) > platform::CellScreen::kCols) s.newline();
    s.print(text);
  }
  s.newline();
  s.print(" " + std::to_string(fs.freeBytes()) + " Bytes free");
  s.newline();
}

void displayFileNames(platform::Console& con, platform::FileSystem& fs) {
  auto& s = con.screen();
  clearScreen(s);
  putText(s, ScreenText{2, 35, "File Names", kTitleColor});
  s.newline();
  s.newline();
  s.newline();
  s.color(kTextColor, kBlack);
  writeListing(s, fs);
  putText(s, ScreenText{24, 27, "Press ENTER for Files Menu", kHighlightColor});
  s.color(kTextColor, kBlack);
  (void)keyWait(con);  // any key goes back to the Files menu
}

// How long the reason a delete or a rename failed, or a new name with a point was refused,
// stays before the screen goes on.
constexpr int kFailureSeconds = 2;

// A delete or a rename that worked goes straight on: the sub-screen is drawn again at once,
// ready for the next name. One that failed shows why below its line, where a command line's
// own message would, for 2 seconds or until a key. Keys typed ahead skip the wait and go to
// the next prompt, so a name typed on at once is never cut; a key pressed while the line
// stands only makes it go, so an Enter to dismiss it never becomes an empty name.
void showOutcome(platform::Console& con, std::string_view failure) {
  if (failure.empty()) return;
  auto& s = con.screen();
  putText(s, ScreenText{17, 1, failure, kTextColor});
  noticeWait(con, kFailureSeconds);
}

// Why a delete or rename of a plain name failed, looked at after the failure.
std::string_view deleteFailure(platform::FileSystem& fs, const std::string& name) {
  return fs.probe(name).outcome == platform::ProbeOutcome::kNotFound ? "File not found" : "Access denied";
}
std::string_view renameFailure(platform::FileSystem& fs, const std::string& oldName, const std::string& newName) {
  if (fs.probe(oldName).outcome == platform::ProbeOutcome::kNotFound) return "File not found";
  if (fs.probe(newName).outcome != platform::ProbeOutcome::kNotFound) return "A file of that name exists";
  return "Access denied";
}

// Deletes go through the file system's own delete call, never a command line, and only for
// plain names; a failed delete changes nothing.
void deleteFiles(platform::Console& con, platform::FileSystem& fs) {
  auto& s = con.screen();
  for (;;) {
    clearScreen(s);
    putText(s, ScreenText{2, 34, "Delete Files", kTitleColor});
    drawSubScreenPrompt(s);
    putText(s, ScreenText{6, 1, "File Name to Delete: ", kTextColor});
    const std::string line = readLineAt(con, 6, 22);
    if (isLetterLine(line, 'M')) return;
    const bool yes = confirmed(con, 8);
    const std::string name = worksheetFileNameFor(line, CutAtPoint::kYes);
    if (yes && platform::isPlainFileName(name)) {
      putText(s, ScreenText{16, 30, "Deleting... " + name, kHighlightColor});
      s.color(kTextColor, kBlack);
      showOutcome(con, fs.removeFile(name) ? "" : deleteFailure(fs, name));
    }
  }
}

// What keeps the worksheet a rename to this new name (in upper case) would make from being
// chosen: the rule of worksheet names on the name before ".TXW". Choice 1 would cut new.dat
// (NEW.DAT.TXW) at its point and read it as NEW, and takes at most 8 characters.
worksheet::NameFault newNameFault(const std::string& line) {
  std::string base = worksheetFileNameFor(line, CutAtPoint::kNo);
  base.resize(base.size() - worksheet::kWorksheetExtension.size());
  return worksheet::worksheetNameFault(base);
}

// The new name of a rename, in upper case, or nothing when M is typed. A name that choice 1
// could not choose is refused and asked again, so no rename makes a worksheet that can never
// be chosen. A point gets its own words for 2 seconds or until a key, and keys typed ahead go
// on to the new name, as after a failed delete or rename; a name too long gets choice 1's flash.
std::optional<std::string> readNewName(platform::Console& con) {
  auto& s = con.screen();
  for (;;) {
    putText(s, ScreenText{10, 1, "New File Name: ", kTextColor});
    std::string line = upperCase(readLineAt(con, 10, 16));
    if (line == "M") return std::nullopt;
    switch (newNameFault(line)) {
      case worksheet::NameFault::kNone:
      case worksheet::NameFault::kEmpty:
      case worksheet::NameFault::kNotPlain:
        return line;  // a name that is not plain is not renamed to, without a word
      case worksheet::NameFault::kPoint:
        errorFlash(con, {.message = worksheet::kNameHasPoint,
                         .row = 14,
                         .col = 5,
                         .waitSeconds = kFailureSeconds,
                         .blank = FlashBlank::kRow,
                         .typeAheadGoesOn = true});
        break;
      case worksheet::NameFault::kTooLong:
        errorFlash(con, {.message = kNameTooLong, .row = 14, .col = 5, .waitSeconds = 10, .blank = FlashBlank::kRow});
        break;
    }
    s.blank(10, 1, platform::CellScreen::kCols);
  }
}

// Renames go through the file system's own rename, which never replaces an existing file.
void renameFile(platform::Console& con, platform::FileSystem& fs) {
  auto& s = con.screen();
  for (;;) {
    clearScreen(s);
    putText(s, ScreenText{2, 34, "Rename a File", kTitleColor});
    drawSubScreenPrompt(s);
    putText(s, ScreenText{8, 1, "File to Rename: ", kTextColor});
    const std::string oldLine = upperCase(readLineAt(con, 8, 17));
    if (oldLine == "M") return;
    const std::optional<std::string> newLine = readNewName(con);
    if (!newLine) return;
    const bool yes = confirmed(con, 12);
    const std::string oldName = worksheetFileNameFor(oldLine, CutAtPoint::kYes);
    const std::string newName = worksheetFileNameFor(*newLine, CutAtPoint::kNo);
    // The new name must be one a worksheet may have, so that every worksheet can be chosen.
    if (yes && platform::isPlainFileName(oldName) && newNameFault(*newLine) == worksheet::NameFault::kNone) {
      putText(s, ScreenText{16, 5, "Renaming ", kHighlightColor});
      s.color(kTextColor, kBlack);
      s.print(oldName);
      s.color(kHighlightColor, kBlack);
      s.print(" to ");
      s.color(kTextColor, kBlack);
      s.print(newName);
      showOutcome(con, fs.renameNoReplace(oldName, newName) ? "" : renameFailure(fs, oldName, newName));
    }
  }
}

}  // namespace

void filesMenuScreen(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws) {
  for (;;) {
    drawFilesMenu(con.screen(), ws.name);
    const int choice = readMenuChoice(con, 5,
                                      {.message = " Choices are 1 - 5, try again. ",
                                       .row = 20,
                                       .col = 25,
                                       .waitSeconds = 10,
                                       .blank = FlashBlank::kInsideFrame});
    switch (choice) {
      case 1:
        if (getDifferentFile(con, fs, ws) == GetFileEnd::kToMainMenu) return;
        break;
      case 2:
        displayFileNames(con, fs);
        break;
      case 3:
        deleteFiles(con, fs);
        break;
      case 4:
        renameFile(con, fs);
        break;
      default:
        return;  // no file of this menu is ever left open
    }
  }
}

}  // namespace sl::shell
