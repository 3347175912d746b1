// The print system through libcups: the destination the program names, or the scheduler's
// default (CUPS_SERVER names the scheduler), what its queue is given and on what paper, and
// one job to it with the destination's own options. Every talk with the scheduler is bounded by the limits of
// platform/print/helper_protocol.h.
#pragma once

#include "platform/print/system_printer.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sl::printing {

// What a queue says of itself, as far as the choice of document goes.
struct QueueFacts {
  std::string makeAndModel;
  std::string preferredFormat;  // document-format-preferred; empty when it names none
  std::vector<std::string> supportedFormats;
};

// A queue that renders documents (it prefers PDF, or takes PDF and is not raw) gets the PDF;
// a raw queue, with a line printer behind it, or one that takes no PDF gets the printer stream.
platform::DocumentFormat formatFor(const QueueFacts& facts);

// A class of printers is given what its members take: the printer stream when every member
// is raw, the PDF when every member renders documents, and the text, which prints sensibly on
// both, when they are of both kinds. A class none of whose members can be told (none
// answered, or none at all) gets the printer stream, which wastes no paper on a line printer.
platform::DocumentFormat formatForMembers(const std::vector<platform::DocumentFormat>& members);

// The paper of a media name in any of CUPS's spellings (PWG "iso_a4_210x297mm", PPD "A4",
// legacy "a4"): A4 for A4, else US Letter.
platform::Paper paperOf(std::string_view media);

// The paper of a class, which has none of its own, from the media-default of its members
// (empty for a member that names none): theirs when all that name one agree, else nothing.
std::optional<platform::Paper> paperOfMembers(const std::vector<std::string>& memberMedia);

// The scheduler did not answer in time.
class NoAnswer : public std::runtime_error {
 public:
  NoAnswer() : std::runtime_error("no answer from the scheduler") {}
};

// The destination `name` ("name" or "name/instance") or, without one, the scheduler's default:
// State::kNone when there is no default or no scheduler at all, kMissing when `name` is not one
// of the scheduler's. Raises NoAnswer.
platform::PrintDestination cupsDestination(const std::optional<std::string>& name);

// One job `jobName` holding `document` in `format` to `queue` ("name" or "name/instance"),
// with the options that lpoptions keeps for it, as lp sends them, and for the text the page
// geometry that keeps each of its pages on one sheet. A job that could not be finished is
// cancelled when it has not begun to print.
platform::JobResult cupsSubmit(const std::string& queue, platform::DocumentFormat format, const std::string& jobName,
                               std::string_view document);

}  // namespace sl::printing
