// The error words: what the error screen of each error number says happened, where it says it,
// and the same words as one line for where there is no screen (the commands). One table, so
// that the screen and the line never say two things.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sl::failure {

// One message of an error screen, with the blanks of its colored bar (highlightColor on
// frameColor), at its row and column.
struct ErrorMessage {
  int row;
  int col;
  std::string text;
};

// The messages of the screen for an error number, in the order they stand. `joiner` stands
// between them in the one line. `general` is the screen of every number without a message of
// its own ("OOPS !"), which asks below its messages for the error to be reported.
struct ErrorWords {
  std::vector<ErrorMessage> messages;
  std::string_view joiner = " ";
  bool general = false;
};

// The words for `errorNumber`; `detail` is what the words name where they name something (the
// damaged rate table file); the others ignore it.
ErrorWords errorWords(int errorNumber, std::string_view detail = {});

// The same words as one line of text (CP437, no line end): the messages without the outer
// blanks of their colored bars, without the instruction to press a key and without the general
// screen's request to report the error ("Disk Full", "Rate Table File MACRS.OVL Is Damaged",
// "OOPS ! Error #: 53").
std::string errorLine(int errorNumber, std::string_view detail = {});

// The existence test's words: for a missing worksheet file, and the two lines for one that
// cannot be reached, each with the blanks of its colored bar.
inline constexpr std::string_view kFileDoesNotExist = "File Does Not Exist";
inline constexpr std::string_view kDriveNotReady = " Drive Not Ready, ";
inline constexpr std::string_view kNotInLoggedDrive = " or File not in Currently Logged Drive ";

// The text without its outer blanks, each run of blanks inside it as one.
std::string wordsOf(std::string_view text);

}  // namespace sl::failure
