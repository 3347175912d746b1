// The protocol between the program and its two print helpers, which both sides include: the
// helpers' names, their verbs, the destination line, and the exit statuses each one answers
// with. A status outside a helper's own list means the helper failed, whatever the number.
//
//     studyledger-print destination [QUEUE]
//         the destination QUEUE (the printer the user named: "name" or "name/instance") or,
//         without one, the scheduler's default, as one line (below); nothing when there is no
//         default or no scheduler at all; exit kDone, or kNoAnswer when the scheduler did not
//         answer in time
//     studyledger-print submit QUEUE pdf|raw|text JOBNAME  <document
//         one job; exit kDone once the scheduler has it, with the job's request id as lp
//         gives it ("rawq-46") and a line end on standard output; kNotSent when nothing of it
//         will print, kNoAnswer when its answer did not come in time and it may print; a line
//         of words on standard error for the last two
//     studyledger-pdf TITLE [letter|a4]  <printer-stream  >document.pdf
//         the PDF on standard output and exit kDone; else one of the PDF statuses below and a
//         line of words on standard error
//
// QUEUE, JOBNAME, TITLE and every line of words are UTF-8.
#pragma once

#include "platform/print/system_printer.h"

#include <chrono>
#include <string>
#include <string_view>

namespace sl::platform::helper_protocol {

inline constexpr std::string_view kPrintHelper = "studyledger-print";
inline constexpr std::string_view kPdfHelper = "studyledger-pdf";

inline constexpr std::string_view kDestinationVerb = "destination";
inline constexpr std::string_view kSubmitVerb = "submit";

// A submit's document format, and what a queue is given in the destination line.
inline constexpr std::string_view kPdfWord = "pdf";
inline constexpr std::string_view kRawWord = "raw";
inline constexpr std::string_view kTextWord = "text";
// A queue's state and its paper in the destination line.
inline constexpr std::string_view kReadyWord = "ready";
inline constexpr std::string_view kStoppedWord = "stopped";
inline constexpr std::string_view kRejectingWord = "rejecting";
inline constexpr std::string_view kLetterWord = "letter";
inline constexpr std::string_view kA4Word = "a4";
// The named destination that does not exist.
inline constexpr std::string_view kMissingWord = "missing";

// Exit statuses, the same numbers as the program's errors of the same meaning.
inline constexpr int kDone = 0;
inline constexpr int kUsage = 5;            // arguments it does not take
inline constexpr int kOutOfMemory = 7;      // either helper
inline constexpr int kNoAnswer = 24;        // studyledger-print: no answer in time
inline constexpr int kNotSent = 68;         // studyledger-print: the job will not print
inline constexpr int kFontMissing = 53;     // studyledger-pdf: the font file is not there
inline constexpr int kPdfFailed = 57;       // studyledger-pdf: cairo failed, or the PDF could not be handed on
inline constexpr int kFontUnreadable = 75;  // studyledger-pdf: the font file cannot be read

// The print helper's own bounds on its talk with the scheduler, so that it can still cancel a
// job it could not finish and say what became of it; the program gives it a second more.
inline constexpr std::chrono::milliseconds kDestinationLimit{2000};
inline constexpr std::chrono::milliseconds kJobLimit{3500};
inline constexpr std::chrono::milliseconds kCancelLimit{1000};

// The destination line: "QUEUE<tab>pdf|raw|text<tab>ready|stopped|rejecting<tab>letter|a4" and a
// line end for a queue; "NAME<tab>missing" and a line end for a named destination that does
// not exist; nothing at all for no destination. A control character in a name is written as
// '?'. A line that says none of these reads as no answer.
std::string destinationLine(const PrintDestination& destination);
PrintDestination readDestinationLine(std::string_view line);

// The format words of a submit.
std::string_view formatWord(DocumentFormat format);
bool readFormatWord(std::string_view word, DocumentFormat& format);
std::string_view paperWord(Paper paper);
bool readPaperWord(std::string_view word, Paper& paper);

// The words for a job that may or may not print: its answer did not come in time.
std::string mayHaveReached(std::string_view queue);

// The request id line of a submit that is done ("rawq-46" and a line end), and the id it
// gives: empty for anything else, which counts as no id.
std::string requestIdLine(std::string_view requestId);
std::string readRequestIdLine(std::string_view line);

}  // namespace sl::platform::helper_protocol
