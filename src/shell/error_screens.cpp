// The error screens of the general error trap, and their words as one line.
#include "shell/error_screens.h"

#include "platform/app_error.h"
#include "ui/clear_screen.h"
#include "ui/number_text.h"
#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/waits.h"

#include <array>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace sl::shell {
namespace {

using namespace sl::ui;
namespace err = platform::err;

struct DiskMessage {
  int number;
  int col;
  std::string_view text;
};

// The numbers with a message of their own; all on row 12 with the instruction on row 14.
constexpr std::array<DiskMessage, 4> kDiskMessages = {{
    {err::kDiskFull, 35, " Disk Full "},
    {err::kDiskMedia, 29, " Disk Error/Bad Disk "},
    {err::kDiskNotReady, 29, " Disk Drive Not Ready "},
    {err::kDeviceUnavailable, 30, " Device Not Available "},
}};

constexpr std::string_view kPressEnter = " Press ENTER for Main Menu ";

// One message of a screen, in highlightColor on frameColor.
struct Message {
  int row;
  int col;
  std::string text;
};

// The messages that say what happened, where the screen shows them: the same words make the
// screen and its line. `joiner` stands between them in the line.
struct ScreenWords {
  std::vector<Message> messages;
  std::string_view joiner = " ";
};

// The file is named as the error carries it; the line is centred on row 12.
ScreenWords damagedRateTableWords(std::string_view fileName) {
  std::string message = fileName.empty() ? std::string(" Rate Table File Is Damaged ")
                                         : " Rate Table File " + std::string(fileName) + " Is Damaged ";
  const int col = 41 - static_cast<int>(message.size()) / 2;
  return {{{12, col, std::move(message)}}};
}

ScreenWords screenWords(int number, std::string_view detail) {
  if (number == err::kOverflow)
    return {{{10, 30, " Overflow - Error #6 "}, {12, 16, " Perhaps you didn't enter home & office footage "}}, " - "};
  if (number == err::kDamagedRateTable) return damagedRateTableWords(detail);
  for (const auto& m : kDiskMessages)
    if (m.number == number) return {{{12, m.col, std::string(m.text)}}};
  return {{{10, 34, "OOPS !"}, {10, 59, " Error #:  " + standardText(static_cast<long long>(number)) + " "}}};
}

// The general screen's request to report the error, below its two messages.
void generalScreenRequest(platform::CellScreen& s) {
  s.color(kTextColor, kBlack);
  // Each line is written behind a tab to column 2; the first tab starts at row 12,
  // column 15 and so moves to row 13 before it blanks column 1.
  s.locate(12, 15);
  for (std::string_view line :
       {"Some kind of Error occured that we didn't plan on.",
        "If you got this error message, please define your actions that created",
        "this error and the Error # above, and contact us.", "Our address and phone # is in manual."}) {
    s.tab(2);
    s.print(line);
    s.newline();
  }
  putText(s, 18, 27, "Press Any Key for Main Menu", kHighlightColor);
}

bool hasMessageOfItsOwn(int number) {
  if (number == err::kOverflow || number == err::kDamagedRateTable) return true;
  for (const auto& m : kDiskMessages)
    if (m.number == number) return true;
  return false;
}

// The text without its outer blanks, each run of blanks inside it as one.
std::string wordsOf(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The reason line: what happened, in textColor, centred on the first free row below the
// screen's own lines, which it leaves as they are.
void reasonLine(platform::CellScreen& s, int row, std::string_view reason) {
  if (reason.empty()) return;
  const std::string_view line = reason.substr(0, 78);
  putText(s, row, (platform::CellScreen::kCols - static_cast<int>(line.size())) / 2 + 1, line, kTextColor, kBlack);
}

constexpr int kReasonRow = 16;         // below the instruction of row 14
constexpr int kGeneralReasonRow = 20;  // below "Press Any Key for Main Menu" of row 18

}  // namespace

std::optional<TrappedFailure> trapFailure(const std::function<void()>& work) {
  try {
    work();
    return std::nullopt;
  } catch (const platform::AppError& e) {
    return TrappedFailure{e.number(), e.detail(), e.reason()};
  } catch (const std::bad_alloc&) {
    return TrappedFailure{err::kOutOfMemory, {}, {}};
  }
}

void errorScreen(platform::Console& con, int errorNumber, std::string_view detail, std::string_view reason) {
  auto& s = con.screen();
  clearScreen(s);
  con.beep();
  if (errorNumber == err::kOverflow) con.beep();  // overflow beeps twice
  s.color(kHighlightColor);
  for (const Message& m : screenWords(errorNumber, detail).messages)
    putText(s, m.row, m.col, m.text, kHighlightColor, kFrameColor);
  const bool general = !hasMessageOfItsOwn(errorNumber);
  if (general)
    generalScreenRequest(s);
  else
    putText(s, 14, errorNumber == err::kOverflow ? 27 : 26, kPressEnter, kHighlightColor, kFrameColor);
  reasonLine(s, general ? kGeneralReasonRow : kReasonRow, reason);
  s.color(kTextColor, kBlack);
  (void)keyWait(con);  // any key, whatever the wording says
}

std::string errorLine(int errorNumber, std::string_view detail) {
  const ScreenWords words = screenWords(errorNumber, detail);
  std::string line;
  for (const Message& m : words.messages) {
    if (!line.empty()) line += words.joiner;
    line += wordsOf(m.text);
  }
  return line;
}

}  // namespace sl::shell
