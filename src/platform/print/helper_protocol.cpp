// The destination line and the words of the helper protocol.
#include "platform/print/helper_protocol.h"

#include "platform/characters.h"

#include <vector>

namespace sl::platform::helper_protocol {
namespace {

// Turns destinations, request ids and option words into the text that the program and its print
// helpers exchange, and back again. destinationLine pairs with readDestinationLine, and
// requestIdLine with readRequestIdLine. The writers clean names of control characters first, so a
// tab or line end inside a name cannot shift the fields split here. The readers take only the
// exact shapes and otherwise give an empty id, false or a not-answering destination.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t tab = line.find('\t');
    // Without a tab, find gives npos and substr takes the rest, so there is at least one field
    // even for an empty line; "a<tab>" gives "a" and an empty one.
    out.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return out;
    line.remove_prefix(tab + 1);
  }
}

}  // namespace

std::string mayHaveReached(std::string_view queue) {
  return "the print may have reached " + std::string(queue) + ": check with lpstat";
}

std::string requestIdLine(std::string_view requestId) { return withoutControls(requestId) + "\n"; }

std::string readRequestIdLine(std::string_view line) {
  constexpr std::size_t kLongestId = 256;
  // The limit counts the line end, so the longest id accepted is 255 bytes.
  if (line.empty() || line.back() != '\n' || line.size() > kLongestId) return {};
  line.remove_suffix(1);
  if (line.empty() || withoutControls(line) != line) return {};
  return std::string(line);
}

std::string_view formatWord(DocumentFormat format) {
  switch (format) {
    case DocumentFormat::kPdf:
      return kPdfWord;
    case DocumentFormat::kPrinterStream:
      return kRawWord;
    case DocumentFormat::kText:
      return kTextWord;
  }
  return kRawWord;
}

bool readFormatWord(std::string_view word, DocumentFormat& format) {
  // Comparing against formatWord keeps reading and writing on the same words; format is left
  // untouched when none matches.
  for (const DocumentFormat f : {DocumentFormat::kPdf, DocumentFormat::kPrinterStream, DocumentFormat::kText}) {
    if (word == formatWord(f)) {
      format = f;
      return true;
    }
  }
  return false;
}

std::string_view paperWord(Paper paper) { return paper == Paper::kA4 ? kA4Word : kLetterWord; }

bool readPaperWord(std::string_view word, Paper& paper) {
  if (word != kA4Word && word != kLetterWord) return false;
  paper = word == kA4Word ? Paper::kA4 : Paper::kLetter;
  return true;
}

std::string destinationLine(const PrintDestination& destination) {
  const std::string name = platform::withoutControls(destination.queue);
  if (destination.state == PrintDestination::State::kMissing) return name + "\t" + std::string(kMissingWord) + "\n";
  if (destination.state != PrintDestination::State::kQueue) return {};
  using QueueState = PrintDestination::QueueState;
  const std::string_view state = destination.queueState == QueueState::kStopped     ? kStoppedWord
                                 : destination.queueState == QueueState::kRejecting ? kRejectingWord
                                                                                    : kReadyWord;
  return name + "\t" + std::string(formatWord(destination.format)) + "\t" + std::string(state) + "\t" +
         std::string(paperWord(destination.paper)) + "\n";
}

PrintDestination readDestinationLine(std::string_view line) {
  PrintDestination d;
  // Empty input means no destination, which must stay distinct from the garbled lines below that
  // read as not answering.
  if (line.empty()) return d;
  PrintDestination noAnswer;
  noAnswer.state = PrintDestination::State::kNotAnswering;
  if (line.back() != '\n') return noAnswer;
  line.remove_suffix(1);
  if (line.find('\n') != std::string_view::npos) return noAnswer;
  const std::vector<std::string_view> f = fields(line);
  // f[0] is there to read because fields never returns an empty vector.
  if (f[0].empty()) return noAnswer;
  d.queue = std::string(f[0]);
  if (f.size() == 2 && f[1] == kMissingWord) {
    d.state = PrintDestination::State::kMissing;
    return d;
  }
  // The size test comes first, so f[1] to f[3] exist when read. A failure here may leave d half
  // filled, which is why noAnswer is returned instead.
  if (f.size() != 4 || !readFormatWord(f[1], d.format) || !readPaperWord(f[3], d.paper)) return noAnswer;
  if (f[2] == kReadyWord)
    d.queueState = PrintDestination::QueueState::kReady;
  else if (f[2] == kStoppedWord)
    d.queueState = PrintDestination::QueueState::kStopped;
  else if (f[2] == kRejectingWord)
    d.queueState = PrintDestination::QueueState::kRejecting;
  else
    return noAnswer;
  d.state = PrintDestination::State::kQueue;
  return d;
}

}  // namespace sl::platform::helper_protocol
