// libcups: the destination API for finding the queue and submitting to it, Get-Printer-
// Attributes for what a queue (or each member of a class) takes and its paper, and Get-Job-
// Attributes and Cancel-Job for a job that could not be finished. Every request goes over one
// connection of the helper's own to the scheduler (CUPS_SERVER, else the local one), whose
// waits end at the helper's deadline, so that it still has time to say what happened.
#include "print_helpers/cups_queue.h"

#include "platform/print/helper_protocol.h"

#include <cups/cups.h>

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace sl::printing {
namespace {

namespace hp = platform::helper_protocol;
using Clock = std::chrono::steady_clock;
using platform::DocumentFormat;
using platform::JobResult;
using platform::PrintDestination;

constexpr const char* kRawMakeAndModel = "Local Raw Printer";
constexpr const char* kPdfFormat = "application/pdf";
constexpr std::size_t kMostMembers = 64;

struct DestsFree {
  void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
struct IppDelete {
  void operator()(ipp_t* i) const { ippDelete(i); }
};
struct InfoFree {
  void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};
using Dest = std::unique_ptr<cups_dest_t, DestsFree>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;
using Info = std::unique_ptr<cups_dinfo_t, InfoFree>;

// No password is ever asked for: the helper has no terminal, and the program no way to ask.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// The last word on a phase of the helper's talk with the scheduler: when a wait of libcups
// on a connection of its own (the fallback of cupsGetNamedDest, say) outlasts the phase, the
// helper says what that means and exits at once, still before the program would end it.
class Watchdog {
 public:
  Watchdog(std::chrono::milliseconds limit, int status, const std::string& words) {
    std::snprintf(gWords, sizeof gWords, "%s\n", words.c_str());
    gStatus = status;
    struct sigaction sa {};
    sa.sa_handler = onAlarm;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGALRM, &sa, nullptr);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(limit + kGrace).count();
    itimerval timer{{0, 0}, {static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)}};
    ::setitimer(ITIMER_REAL, &timer, nullptr);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  ~Watchdog() {
    itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
  }

 private:
  // After the connection's own deadline, which ends the waits it sees.
  static constexpr std::chrono::milliseconds kGrace{250};
  static inline char gWords[256];
  static inline volatile std::sig_atomic_t gStatus = 0;
  static void onAlarm(int) {
    (void)!::write(STDERR_FILENO, gWords, std::strlen(gWords));
    ::_exit(gStatus);
  }
};

// One connection to the scheduler whose every wait ends at a deadline.
class Connection {
 public:
  explicit Connection(std::chrono::milliseconds limit) : deadline_(Clock::now() + limit) {
    cupsSetPasswordCB2(noPassword, nullptr);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
    http_ =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, static_cast<int>(ms), nullptr);
    if (http_ == nullptr) {
      timedOut_ = Clock::now() >= deadline_;
      return;
    }
    httpSetTimeout(http_, 0.1, keepWaiting, this);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    if (http_ != nullptr) httpClose(http_);
  }

  http_t* get() const { return http_; }
  // A wait on it ended at the deadline.
  bool timedOut() const { return timedOut_; }

 private:
  static int keepWaiting(http_t*, void* self) {
    auto* c = static_cast<Connection*>(self);
    if (Clock::now() < c->deadline_) return 1;
    c->timedOut_ = true;
    return 0;
  }

  Clock::time_point deadline_;
  http_t* http_ = nullptr;
  bool timedOut_ = false;
};

std::string text(ipp_t* response, const char* name) {
  ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO);
  const char* s = a != nullptr ? ippGetString(a, 0, nullptr) : nullptr;
  return s != nullptr ? s : "";
}

std::string option(const cups_dest_t* dest, const char* name) {
  const char* value = cupsGetOption(name, dest->num_options, dest->options);
  return value != nullptr ? value : "";
}

std::string localUri(const char* kind, const std::string& name) {
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/%s/%s", kind,
                   name.c_str());
  return uri;
}

std::string uriOf(const cups_dest_t* dest) {
  const std::string uri = option(dest, "printer-uri-supported");
  return uri.empty() ? localUri("printers", dest->name) : uri;
}

// A queue's own attributes; nullptr when it does not answer.
Ipp queueAttributes(const Connection& c, const std::string& uri) {
  static const char* const kWanted[] = {"printer-make-and-model", "document-format-preferred",
                                        "document-format-supported", "media-default", "member-names"};
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kWanted)), nullptr, kWanted);
  Ipp response(cupsDoRequest(c.get(), request, "/"));
  if (response && ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING) response.reset();
  return response;
}

QueueFacts factsOf(ipp_t* response) {
  QueueFacts f;
  f.makeAndModel = text(response, "printer-make-and-model");
  f.preferredFormat = text(response, "document-format-preferred");
  if (ipp_attribute_t* a = ippFindAttribute(response, "document-format-supported", IPP_TAG_ZERO)) {
    for (int i = 0; i < ippGetCount(a); ++i)
      if (const char* s = ippGetString(a, i, nullptr)) f.supportedFormats.emplace_back(s);
  }
  return f;
}

std::vector<std::string> membersOf(ipp_t* response) {
  std::vector<std::string> members;
  if (ipp_attribute_t* a = ippFindAttribute(response, "member-names", IPP_TAG_ZERO)) {
    for (int i = 0; i < ippGetCount(a) && members.size() < kMostMembers; ++i)
      if (const char* s = ippGetString(a, i, nullptr)) members.emplace_back(s);
  }
  return members;
}

bool isClass(const cups_dest_t* dest) {
  return (std::strtol(option(dest, "printer-type").c_str(), nullptr, 10) & CUPS_PRINTER_CLASS) != 0;
}

std::string nameOf(const cups_dest_t* dest) {
  std::string name = dest->name;
  if (dest->instance != nullptr) name += std::string("/") + dest->instance;
  return name;
}

// What the failure of a request to `queue` was, in the helper's words.
std::string whyNot(ipp_status_t status, const std::string& queue) {
  switch (status) {
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return queue + " asks for a password";
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
      return queue + " does not take jobs from this user";
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      return queue + " is not accepting jobs";
    case IPP_STATUS_ERROR_NOT_FOUND:
      return queue + " not found";
    default:
      return queue + ": " + cupsLastErrorString();
  }
}

constexpr const char* kNoAnswer = "no answer from the printer";

// The page geometry of the text, for the scheduler's text filter: 12 characters and 7 lines to
// the inch inside half-inch margins hold a page's 80 columns and up to 66 lines on one sheet of
// Letter or A4 (its default spacing runs page 1 over onto a second sheet).
constexpr std::pair<const char*, const char*> kTextGeometry[] = {
    {"cpi", "12"}, {"lpi", "7"}, {"page-left", "36"}, {"page-right", "36"}, {"page-top", "36"}, {"page-bottom", "36"},
};

// A job's options: the destination's own, and for the text its page geometry where they do not
// set it.
class Options {
 public:
  Options(const cups_dest_t* dest, DocumentFormat format) {
    for (int i = 0; i < dest->num_options; ++i)
      count_ = cupsAddOption(dest->options[i].name, dest->options[i].value, count_, &options_);
    if (format != DocumentFormat::kText) return;
    for (const auto& [name, value] : kTextGeometry)
      if (cupsGetOption(name, count_, options_) == nullptr) count_ = cupsAddOption(name, value, count_, &options_);
  }
  ~Options() { cupsFreeOptions(count_, options_); }
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;
  int count() const { return count_; }
  cups_option_t* get() const { return options_; }

 private:
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

JobResult notSent(std::string why) { return JobResult::notSent(std::move(why)); }

// A job the scheduler has, with its request id as lp names it: the queue (without an instance)
// and the job's number.
JobResult sent(const cups_dest_t* dest, int jobId) {
  return JobResult::sent(std::string(dest->name) + "-" + std::to_string(jobId));
}

// A job that was created but not finished: sent when it is printing or printed already,
// cancelled (so not sent, for `why`) while it still waits, and "may have reached" when the
// scheduler does not say, on a fresh connection of its own bound.
JobResult afterAnUnfinishedJob(cups_dest_t* dest, int jobId, const std::string& queue, const std::string& why) {
  const JobResult maybe = JobResult::maybeSent(hp::mayHaveReached(queue));
  const Watchdog watchdog(hp::kCancelLimit, hp::kNoAnswer, maybe.why);
  Connection c(hp::kCancelLimit);
  if (c.get() == nullptr) return maybe;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uriOf(dest).c_str());
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
  Ipp response(cupsDoRequest(c.get(), request, "/jobs/"));
  ipp_attribute_t* state = response ? ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM) : nullptr;
  if (state == nullptr) return maybe;
  switch (static_cast<ipp_jstate_t>(ippGetInteger(state, 0))) {
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_COMPLETED:
      return sent(dest, jobId);
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
      return notSent(why);
    default:
      return cupsCancelDestJob(c.get(), dest, jobId) <= IPP_STATUS_OK_CONFLICTING ? notSent(why) : maybe;
  }
}

}  // namespace

DocumentFormat formatFor(const QueueFacts& facts) {
  if (facts.preferredFormat == kPdfFormat) return DocumentFormat::kPdf;
  if (facts.makeAndModel == kRawMakeAndModel) return DocumentFormat::kPrinterStream;
  const auto& s = facts.supportedFormats;
  return std::find(s.begin(), s.end(), kPdfFormat) != s.end() ? DocumentFormat::kPdf : DocumentFormat::kPrinterStream;
}

DocumentFormat formatForMembers(const std::vector<DocumentFormat>& members) {
  const auto all = [&](DocumentFormat format) {
    return std::all_of(members.begin(), members.end(), [format](DocumentFormat f) { return f == format; });
  };
  if (all(DocumentFormat::kPrinterStream)) return DocumentFormat::kPrinterStream;
  return all(DocumentFormat::kPdf) ? DocumentFormat::kPdf : DocumentFormat::kText;
}

std::optional<platform::Paper> paperOfMembers(const std::vector<std::string>& memberMedia) {
  std::optional<platform::Paper> paper;
  for (const std::string& media : memberMedia) {
    if (media.empty()) continue;
    if (paper && *paper != paperOf(media)) return std::nullopt;
    paper = paperOf(media);
  }
  return paper;
}

platform::Paper paperOf(std::string_view media) {
  const std::string name(media.substr(0, media.find(',')));
  std::string upper = name;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  pwg_media_t* m = pwgMediaForPWG(name.c_str());
  if (m == nullptr) m = pwgMediaForPPD(name.c_str());
  if (m == nullptr) m = pwgMediaForLegacy(name.c_str());
  if (m == nullptr) m = pwgMediaForPPD(upper.c_str());
  return m != nullptr && m->width == 21000 && m->length == 29700 ? platform::Paper::kA4 : platform::Paper::kLetter;
}

PrintDestination cupsDestination(const std::optional<std::string>& name) {
  PrintDestination d;
  const Watchdog watchdog(hp::kDestinationLimit, hp::kNoAnswer, NoAnswer().what());
  Connection c(hp::kDestinationLimit);
  if (c.get() == nullptr) {
    if (c.timedOut()) throw NoAnswer();
    return d;  // no scheduler: the files only
  }
  Dest dest;
  if (name) {
    const std::size_t slash = name->find('/');
    const std::string queue = name->substr(0, slash);
    const std::string instance = slash == std::string::npos ? "" : name->substr(slash + 1);
    dest.reset(cupsGetNamedDest(c.get(), queue.c_str(), instance.empty() ? nullptr : instance.c_str()));
  } else {
    dest.reset(cupsGetNamedDest(c.get(), nullptr, nullptr));
  }
  if (c.timedOut()) throw NoAnswer();
  if (!dest) {
    if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) throw NoAnswer();
    if (name) {
      d.state = PrintDestination::State::kMissing;
      d.queue = *name;
    }
    return d;
  }
  d.state = PrintDestination::State::kQueue;
  d.queue = nameOf(dest.get());
  if (option(dest.get(), "printer-is-accepting-jobs") == "false")
    d.queueState = PrintDestination::QueueState::kRejecting;
  else if (option(dest.get(), "printer-state") == std::to_string(IPP_PSTATE_STOPPED))
    d.queueState = PrintDestination::QueueState::kStopped;

  // A destination whose kind cannot be told gets the printer stream.
  d.format = DocumentFormat::kPrinterStream;
  std::optional<platform::Paper> paper;  // the queue's own, or its members'
  if (Ipp attributes = queueAttributes(c, uriOf(dest.get()))) {
    if (const std::string media = text(attributes.get(), "media-default"); !media.empty()) paper = paperOf(media);
    if (isClass(dest.get())) {
      std::vector<DocumentFormat> members;
      std::vector<std::string> memberMedia;
      for (const std::string& member : membersOf(attributes.get())) {
        if (Ipp m = queueAttributes(c, localUri("printers", member))) {
          members.push_back(formatFor(factsOf(m.get())));
          memberMedia.push_back(text(m.get(), "media-default"));
        }
      }
      if (!members.empty()) d.format = formatForMembers(members);
      if (!paper) paper = paperOfMembers(memberMedia);
    } else {
      d.format = formatFor(factsOf(attributes.get()));
    }
  }
  if (c.timedOut()) throw NoAnswer();
  // The paper the user chose for it (lpoptions, an instance) before the queue's own.
  std::string chosen = option(dest.get(), "media");
  if (chosen.empty()) chosen = option(dest.get(), "PageSize");
  if (!chosen.empty()) paper = paperOf(chosen);
  d.paper = paper.value_or(platform::Paper::kLetter);
  return d;
}

JobResult cupsSubmit(const std::string& queue, DocumentFormat format, const std::string& jobName,
                     std::string_view document) {
  // Until the job is made, nothing of it can print.
  std::optional<Watchdog> watchdog;
  watchdog.emplace(hp::kJobLimit, hp::kNotSent, kNoAnswer);
  Connection c(hp::kJobLimit);
  if (c.get() == nullptr) return notSent(kNoAnswer);
  const std::size_t slash = queue.find('/');
  const std::string name = queue.substr(0, slash);
  const std::string instance = slash == std::string::npos ? "" : queue.substr(slash + 1);
  Dest dest(cupsGetNamedDest(c.get(), name.c_str(), instance.empty() ? nullptr : instance.c_str()));
  if (!dest) return notSent(c.timedOut() ? kNoAnswer : whyNot(cupsLastError(), queue));
  if (option(dest.get(), "printer-is-accepting-jobs") == "false") return notSent(queue + " is not accepting jobs");
  Info info(cupsCopyDestInfo(c.get(), dest.get()));
  if (!info) return notSent(c.timedOut() ? kNoAnswer : whyNot(cupsLastError(), queue));

  // The destination's own options (lpoptions, the instance's) go with the job, as lp sends
  // them; the text has its page geometry too, where they do not set it. A Create-Job without an
  // answer leaves at most an empty job, which prints nothing.
  Options options(dest.get(), format);
  int jobId = 0;
  const ipp_status_t created =
      cupsCreateDestJob(c.get(), dest.get(), info.get(), &jobId, jobName.c_str(), options.count(), options.get());
  if (created > IPP_STATUS_OK_CONFLICTING || jobId <= 0)
    return notSent(c.timedOut() ? kNoAnswer : whyNot(created, queue));
  watchdog.reset();
  watchdog.emplace(hp::kJobLimit, hp::kNoAnswer, hp::mayHaveReached(queue));
  const char* mime = format == DocumentFormat::kPdf    ? CUPS_FORMAT_PDF
                     : format == DocumentFormat::kText ? CUPS_FORMAT_TEXT
                                                       : CUPS_FORMAT_RAW;
  // Each step counts only when its wait did not end at the deadline: a wait cut off there
  // leaves libcups's last status as it was (the Create-Job's OK), which says nothing of it.
  const bool started = cupsStartDestDocument(c.get(), dest.get(), info.get(), jobId, jobName.c_str(), mime, 0, nullptr,
                                             1) == HTTP_STATUS_CONTINUE &&
                       !c.timedOut();
  const bool written = started &&
                       cupsWriteRequestData(c.get(), document.data(), document.size()) == HTTP_STATUS_CONTINUE &&
                       !c.timedOut();
  const bool finished =
      written && cupsFinishDestDocument(c.get(), dest.get(), info.get()) <= IPP_STATUS_OK_CONFLICTING && !c.timedOut();
  if (finished) return sent(dest.get(), jobId);
  watchdog.reset();
  const std::string why =
      c.timedOut() ? queue + " stopped answering: the job was cancelled" : whyNot(cupsLastError(), queue);
  return afterAnUnfinishedJob(dest.get(), jobId, queue, why);
}

}  // namespace sl::printing
