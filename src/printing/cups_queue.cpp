// libcups: the destination API for finding the queue and submitting to it, and one
// Get-Printer-Attributes request for what the queue takes and whether it takes jobs now. Every
// request goes over libcups's own connection to the scheduler (CUPS_SERVER, else the local
// one); how long it may take is bounded by the program that runs this helper.
#include "printing/cups_queue.h"

#include "platform/app_error.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace sl::printing {
namespace {

// Compared for exact equality in formatFor, so a make and model that differs in case or spacing
// does not count as raw.
constexpr const char* kRawMakeAndModel = "Local Raw Printer";
constexpr const char* kPdfFormat = "application/pdf";
// The type cupsSubmit gives a printer stream: CUPS hands such a document to the printer without
// running it through its filters, so the control characters arrive as they were written.
constexpr const char* kRawFormat = "application/vnd.cups-raw";

[[noreturn]] void cannotPrint(const std::string& why) {
  throw platform::AppError(platform::err::kDeviceUnavailable, why);
}

// cupsGetNamedDest returns one destination, freed here as an array of one.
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

// IPP_TAG_ZERO matches an attribute of whichever type, so names, texts and MIME types are read
// alike. A missing attribute and one that holds no string both give "", which formatFor matches
// with nothing.
std::string text(ipp_t* response, const char* name) {
  ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO);
  const char* s = a != nullptr ? ippGetString(a, 0, nullptr) : nullptr;
  return s != nullptr ? s : "";
}

// The queue's own attributes; nullptr when it does not answer.
Ipp queueAttributes(cups_dest_t* dest) {
  static const char* const kWanted[] = {"printer-make-and-model", "document-format-preferred",
                                        "document-format-supported", "printer-state", "printer-is-accepting-jobs"};
  const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
  char assembled[1024];
  if (uri == nullptr) {
    httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", dest->name);
    uri = assembled;
  }
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kWanted)), nullptr, kWanted);
  // cupsDoRequest frees the request whether or not it succeeds, so only the response gets an
  // owner.
  Ipp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
  // IPP's success codes run from 0 to IPP_STATUS_OK_CONFLICTING, which is 2. A higher one is a
  // refusal, treated like no answer, so callers have a single null case to handle.
  if (response && ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING) response.reset();
  return response;
}

// Needs a non-null response. Attributes the queue left out stay empty, and facts that are all
// empty lead formatFor to the printer stream.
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

std::string nameOf(const cups_dest_t* dest) {
  std::string name = dest->name;
  if (dest->instance != nullptr) name += std::string("/") + dest->instance;
  return name;
}

}  // namespace

// The order decides. A stated preference for PDF wins even over the raw model name, and the raw
// name is tested before the supported list because a raw queue may list PDF too: "Local Raw
// Printer" with no preference and PDF in its list still gets the stream.
platform::DocumentFormat formatFor(const QueueFacts& facts) {
  if (facts.preferredFormat == kPdfFormat) return platform::DocumentFormat::kPdf;
  if (facts.makeAndModel == kRawMakeAndModel) return platform::DocumentFormat::kPrinterStream;
  const auto& s = facts.supportedFormats;
  return std::find(s.begin(), s.end(), kPdfFormat) != s.end() ? platform::DocumentFormat::kPdf
                                                              : platform::DocumentFormat::kPrinterStream;
}

platform::PrintDestination cupsDefaultDestination() {
  platform::PrintDestination d;
  // A null name asks libcups for the default destination, with its instance if it has one.
  Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
  if (!dest) return d;
  d.state = platform::PrintDestination::State::kQueue;
  d.queue = nameOf(dest.get());
  if (Ipp attributes = queueAttributes(dest.get())) {
    d.format = formatFor(factsOf(attributes.get()));
  } else {
    // The destination's own options still tell a raw queue; the job will tell the rest.
    QueueFacts f;
    // PDF is taken as supported here, so only the model name decides: "Local Raw Printer" gives
    // the stream, another model or none gives the PDF.
    if (const char* m = cupsGetOption("printer-make-and-model", dest->num_options, dest->options)) f.makeAndModel = m;
    f.supportedFormats.emplace_back(kPdfFormat);
    d.format = formatFor(f);
  }
  return d;
}

void cupsSubmit(const std::string& queue, platform::DocumentFormat format, const std::string& jobName,
                std::string_view document) {
  // Undoes nameOf: "office/draft" becomes "office" and "draft". Without a slash, find gives npos,
  // substr takes the whole string as the name, and the empty instance is passed as null.
  const std::size_t slash = queue.find('/');
  const std::string name = queue.substr(0, slash);
  const std::string instance = slash == std::string::npos ? "" : queue.substr(slash + 1);
  Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str()));
  if (!dest) cannotPrint("no queue " + queue + ": " + cupsLastErrorString());
  // A stopped queue would hold the job without printing it; say so now instead.
  if (Ipp attributes = queueAttributes(dest.get())) {
    // Only a definite refusal ends the print here. If the queue does not answer or leaves an
    // attribute out, the job is tried anyway, and a printer that is merely busy passes.
    if (ipp_attribute_t* s = ippFindAttribute(attributes.get(), "printer-state", IPP_TAG_ENUM);
        s != nullptr && ippGetInteger(s, 0) == IPP_PSTATE_STOPPED)
      cannotPrint(queue + " is stopped");
    if (ipp_attribute_t* a = ippFindAttribute(attributes.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        a != nullptr && !ippGetBoolean(a, 0))
      cannotPrint(queue + " is not accepting jobs");
  }

  Info info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (!info) cannotPrint("no information on " + queue + ": " + cupsLastErrorString());
  int jobId = 0;
  // Once this succeeds the scheduler holds a job, so a later failure has to cancel it as well as
  // raise the error.
  if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &jobId, jobName.c_str(), 0, nullptr) >
      IPP_STATUS_OK_CONFLICTING)
    cannotPrint(std::string("job not created: ") + cupsLastErrorString());
  const char* mime = format == platform::DocumentFormat::kPdf ? kPdfFormat : kRawFormat;
  // The final 1 marks this as the job's last document, so the scheduler need not wait for another.
  // HTTP_STATUS_CONTINUE means that it is ready for the data.
  const bool started = cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), jobId, jobName.c_str(), mime, 0,
                                             nullptr, 1) == HTTP_STATUS_CONTINUE;
  const bool written =
      started && cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.data(), document.size()) == HTTP_STATUS_CONTINUE;
  // Runs even after a failed write, to close the request that was started; it is skipped only when
  // none was.
  const bool finished =
      started && cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get()) <= IPP_STATUS_OK_CONFLICTING;
  if (!written || !finished) {
    // Copied before the cancel, which is a request of its own and would replace libcups's last
    // error.
    const std::string why = cupsLastErrorString();
    cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), jobId);
    cannotPrint("job not sent: " + why);
  }
}

}  // namespace sl::printing
