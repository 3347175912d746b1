// The system printer: where the print system sends a print by default, the worksheet as a PDF
// document, and one job handed to the print system. The real one runs the print helpers (the
// print libraries never load into the program itself); the in-memory one stands in for tests.
// Nothing here fails: every answer says what happened, so a print can go on where one of its
// ways is closed.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace sl::platform {

// What a queue is given: the PDF for a queue that renders documents, the exact printer stream
// for a raw queue with a line printer behind it, and the print as UTF-8 text (which the print
// system sets on its paper, and a line printer prints as it comes) for a class whose members
// are of both kinds, or for a rendering queue when no PDF could be made.
enum class DocumentFormat { kPdf, kPrinterStream, kText };

// The paper of the PDF: the default destination's, when it is A4; else US Letter.
enum class Paper { kLetter, kA4 };

struct PrintDestination {
  // A printer the user named keeps its name (`queue`) and where it was named (`from`) in every
  // state: it is never taken for no printer at all.
  enum class State {
    kNone,     // nothing names a printer, and there is no default, no print system or no print helper: the files only
    kQueue,    // the queue, `queue`
    kMissing,  // the destination the user named (`queue`; empty: a variable set but empty) does not exist
    kNoScheduler,   // the user named `queue`, and no print system answers
    kNotAnswering,  // a print system is there but did not answer in time
    kHelperFailed,  // the print helper is not there (for a named printer), could not be started, failed or is not safe
                    // (`why`)
  };
  // Whether the queue takes a job now: a stopped queue that accepts jobs holds it until it
  // is started again.
  enum class QueueState { kReady, kStopped, kRejecting };
  enum class HelperTrouble { kNotThere, kNotStarted, kFailed, kNotSafe };

  State state = State::kNone;
  std::string queue;  // kQueue and kMissing: the name as the print system spells it (UTF-8)
  std::string
      from;  // where the printer was named ("LPDEST", "PRINTER", an lpoptions file); empty: the scheduler's default
  DocumentFormat format = DocumentFormat::kPdf;  // kQueue: what it is given
  QueueState queueState = QueueState::kReady;
  Paper paper = Paper::kLetter;
  HelperTrouble trouble = HelperTrouble::kFailed;  // kHelperFailed
  std::string why;                                 // kHelperFailed: the words for it (UTF-8, one line)
};

// A PDF, or why there is none.
struct [[nodiscard]] MadePdf {
  std::string document;  // empty when none could be made
  std::string whyNot;    // then: the words for it (UTF-8, one line)
};

// What became of one job.
struct [[nodiscard]] JobResult {
  enum class Outcome {
    kSent,       // the print system has it
    kNotSent,    // nothing of it will print
    kMaybeSent,  // its answer did not come in time: it may print
  };
  Outcome outcome = Outcome::kSent;
  std::string why;        // kNotSent: the words for it (UTF-8, one line, the queue named as it is spelt)
  std::string requestId;  // kSent: the print system's name for the job, as lp gives it ("rawq-46"), if known

  static JobResult sent(std::string requestId = {}) { return {Outcome::kSent, {}, std::move(requestId)}; }
  static JobResult notSent(std::string why) { return {Outcome::kNotSent, std::move(why), {}}; }
  static JobResult maybeSent(std::string why) { return {Outcome::kMaybeSent, std::move(why), {}}; }
};

class SystemPrinter {
 public:
  virtual ~SystemPrinter() = default;

  // The default destination by the print system's own rules; never waits more than a few
  // seconds: trouble reaching the print system is a state of the answer.
  [[nodiscard]] virtual PrintDestination defaultDestination() = 0;
  // The destination `queue` ("name" or "name/instance") named on the command line, the same way.
  [[nodiscard]] virtual PrintDestination namedDestination(const std::string& queue) = 0;

  // The printed pages of `stream` (the printer's CP437 character stream: CR LF line ends, form
  // feeds) as a PDF document titled `title` (CP437) on `paper`.
  virtual MadePdf pdfOf(std::string_view stream, const std::string& title, Paper paper) = 0;

  // One job named `jobName` (CP437) holding `document` in `format` to the destination's queue.
  virtual JobResult submit(const PrintDestination& destination, DocumentFormat format, const std::string& jobName,
                           std::string_view document) = 0;
};

}  // namespace sl::platform
