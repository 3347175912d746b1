// The error words: what the error screen of each error number says happened, where it says it,
// and the same words as one line for where there is no screen (the commands). One table, so
// that the screen and the line never say two things.
#pragma once

#include "platform/app_error.h"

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
// its own ("OOPS !"), which asks below its messages for the error to be reported; `cause` is
// then what errorLine says when the failure names nothing, the words the manual page's ERRORS
// section explains the number with (empty for a number nothing in the program raises).
struct ErrorWords {
  std::vector<ErrorMessage> messages;
  std::string_view joiner = " ";
  bool general = false;
  std::string_view cause = {};
};

// The words for `errorNumber`; `detail` is what the words name where they name something (the
// damaged rate table file); the others ignore it.
ErrorWords errorWords(platform::ErrorNumber errorNumber, std::string_view detail = {});

// The failure as one line of text where there is no screen (the commands; CP437, no line
// end). A number with a screen of its own says that screen's messages, without the outer blanks
// of their colored bars and without the instruction to press a key ("Disk Full", "Rate Table
// File MACRS.OVL Is Damaged"). Every other number says its cause in the words of the manual
// page's ERRORS section rather than the general screen's "OOPS !", and its number: "permission
// denied: a file or folder you may not read or write (error 70)". Where the failure names what
// it concerns, the line names it too: the rate table that is missing or ends too soon
// ("ACRS4.OVL ends too soon (error 62)"), the folder a new file cannot be made in ("cannot
// write in this folder: permission denied (error 70)").
std::string errorLine(platform::ErrorNumber errorNumber, std::string_view detail = {});

// The existence test's words: for a missing worksheet file, and the two lines for one that
// cannot be reached, each with the blanks of its colored bar.
inline constexpr std::string_view kFileDoesNotExist = "File Does Not Exist";
inline constexpr std::string_view kDriveNotReady = " Drive Not Ready, ";
inline constexpr std::string_view kNotInLoggedDrive = " or File not in Currently Logged Drive ";

// The text without its outer blanks, each run of blanks inside it as one.
std::string wordsOf(std::string_view text);

}  // namespace sl::failure
