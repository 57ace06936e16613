/*
 * Talks to the CUPS server over IPP to list queues and jobs, send documents and clear queues. Each
 * CupsSpooler operation opens its own connection through connect_to_cups; open_printer hands that
 * connection to a CupsPrinter, which keeps it until close. Replies are flat attribute lists that
 * get_active_jobs and printers_on cut into records at the group separators. CUPS keeps its last
 * error per thread, so status and text have to be read before the next request replaces them.
 */
#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "platform/linux/linux_platform.h"

namespace tarvik::platform::linux_impl {
namespace {

// No console password prompt from inside a window application: a request that
// needs a password simply fails with CUPS's own text.
const char* no_password(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using HttpPtr = std::unique_ptr<http_t, HttpCloser>;

// A null http means failure, and error is filled in only then. Callers test http before using the
// connection.
struct Connected {
  HttpPtr http;
  std::string error;  // why there is no connection
};

// A fresh connection per operation, to the server CUPS_SERVER / client.conf name now
// (forgetting any server remembered by an earlier call on this thread).
Connected connect_to_cups() {
  cupsSetServer(nullptr);
  // CUPS keeps the password callback per thread, so it is set on every connect, whichever thread
  // that runs on.
  cupsSetPasswordCB2(no_password, nullptr);
  // Created unconnected (time-out 0) so the connect error can be read before closing.
  HttpPtr http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr));
  if (!http) return {nullptr, cupsLastErrorString()};
  // Waits at most 5000 ms. The errno kept in the connection is the more exact reason; CUPS's own
  // text is used when that is 0. Either is copied before http is closed on return.
  if (httpReconnect2(http.get(), 5000, nullptr) != 0) {
    int err = httpError(http.get());
    return {nullptr, err != 0 ? std::strerror(err) : std::string(cupsLastErrorString())};
  }
  return {std::move(http), {}};
}

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

// Percent-encodes the name, so queue "a b" becomes /printers/a%20b. The host part is localhost
// whatever server is in use; the connection decides where the request goes.
std::string printer_uri(const std::string& name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   name.c_str());
  return uri;
}

// Success codes with a remark, such as ignored attributes, also lie below the redirection codes
// and count as success.
bool ipp_ok(ipp_status_t status) { return status < IPP_STATUS_REDIRECTION_OTHER_SITE; }

// A missing attribute, or one that holds no string, reads as empty text, so callers need no null
// checks.
std::string text_attr(ipp_attribute_t* attr) {
  const char* s = attr ? ippGetString(attr, 0, nullptr) : nullptr;
  return s ? s : "";
}

std::string without_commas(std::string s) {
  std::replace(s.begin(), s.end(), ',', ' ');
  return s;
}

// A pending job has no bit set, and a state outside the enum also ends as 0.
std::uint32_t status_bits(ipp_jstate_t state) {
  switch (state) {
    case IPP_JSTATE_PENDING: return 0;
    case IPP_JSTATE_HELD: return job_status::paused;
    case IPP_JSTATE_PROCESSING: return job_status::printing;
    case IPP_JSTATE_STOPPED:
    case IPP_JSTATE_ABORTED: return job_status::error;
    case IPP_JSTATE_CANCELED: return job_status::deleting;
    case IPP_JSTATE_COMPLETED: return job_status::retained;
  }
  return 0;
}

// The queue a job belongs to, from its job-printer-uri ("ipp://host/printers/NAME",
// or /classes/NAME); empty when the URI is not of that form.
std::string queue_of_job(const std::string& uri) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                      &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
    return {};
  std::string_view path = resource;
  for (std::string_view prefix : {"/printers/", "/classes/"}) {
    if (path.starts_with(prefix)) return std::string(path.substr(prefix.size()));
  }
  return {};
}

// Active (not yet finished) jobs, all users, in the server's order: of one queue,
// or of every queue when `name` is empty (`queues` then says whose each job is).
// Fails with the IPP status when the server answers with an error.
struct JobsAnswer {
  std::vector<SpoolerJobInfo> jobs;
  std::vector<std::string> queues;  // beside `jobs`
  ipp_status_t status = IPP_STATUS_OK;
};

JobsAnswer get_active_jobs(http_t* http, const std::string& name, std::uint32_t limit) {
  JobsAnswer answer;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  std::string uri = name.empty() ? "ipp://localhost/" : printer_uri(name);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 0);
  // A limit of 0 leaves the attribute out, so the server is not asked to cut the list. clear_queue
  // needs that to reach the whole queue.
  if (limit > 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", static_cast<int>(limit));
  static const char* const wanted[] = {"job-id", "job-name", "job-state", "job-impressions", "job-printer-uri"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(wanted)), nullptr, wanted);

  // cupsDoRequest frees the request whether or not it succeeds, so only the response needs an
  // owner here.
  IppPtr response(cupsDoRequest(http, request, "/"));
  answer.status = cupsLastError();
  if (!response || !ipp_ok(answer.status)) {
    // No response together with a success code would look like an empty queue to callers that test
    // only the status, so it is turned into an error.
    if (ipp_ok(answer.status)) answer.status = IPP_STATUS_ERROR_INTERNAL;
    return answer;
  }

  SpoolerJobInfo job;
  std::string queue;
  bool have_job = false;
  auto finish = [&] {
    // Groups without job attributes, such as the operation group at the front, and jobs without an
    // id add nothing. The two vectors grow together, so the same index means the same job in both.
    if (have_job && job.id != 0) {
      answer.jobs.push_back(job);
      answer.queues.push_back(queue);
    }
    job = {};
    queue.clear();
    have_job = false;
  };
  // The reply is one flat list with a nameless attribute between groups. With jobs 12 and 13, the
  // separator after 12 stores 12, and the finish() behind the loop stores 13, which has no
  // separator after it.
  for (ipp_attribute_t* attr = ippFirstAttribute(response.get()); attr; attr = ippNextAttribute(response.get())) {
    const char* attr_name = ippGetName(attr);
    if (attr_name == nullptr) {  // group separator: one job ends
      finish();
      continue;
    }
    if (ippGetGroupTag(attr) != IPP_TAG_JOB) continue;
    have_job = true;
    std::string_view n = attr_name;
    // The value tag is checked because a server may answer "unknown" or "no value" under the same
    // name, and such an answer holds no integer.
    if (n == "job-id" && ippGetValueTag(attr) == IPP_TAG_INTEGER) {
      job.id = static_cast<std::uint32_t>(ippGetInteger(attr, 0));
    } else if (n == "job-name") {
      std::string title = text_attr(attr);
      if (!title.empty()) job.document = title;
    } else if (n == "job-state" && ippGetValueTag(attr) == IPP_TAG_ENUM) {
      job.status = status_bits(static_cast<ipp_jstate_t>(ippGetInteger(attr, 0)));
    } else if (n == "job-impressions" && ippGetValueTag(attr) == IPP_TAG_INTEGER) {
      // A negative count is raised to 0 first; -1 would otherwise turn into 4294967295 pages.
      job.total_pages = static_cast<std::uint32_t>(std::max(0, ippGetInteger(attr, 0)));
    } else if (n == "job-printer-uri") {
      queue = queue_of_job(text_attr(attr));
    }
  }
  finish();
  return answer;
}

// Any failure counts as "does not exist", a broken connection included. One attribute is requested
// to keep the reply short.
bool queue_exists(http_t* http, const std::string& name) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri(name).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  IppPtr response(cupsDoRequest(http, request, "/"));
  return response && ipp_ok(cupsLastError());
}

// Sends documents to one queue over one connection. job_id_ is nonzero from the creation of a job
// until it is handed over or cancelled, and sending_ is true while the document body is open on
// the connection. During that time no other request may use http_, which is why list_jobs refuses
// and close() ends the body before cancelling. A null http_ means closed.
class CupsPrinter final : public SpoolerPrinter {
 public:
  CupsPrinter(HttpPtr http, std::string name) : http_(std::move(http)), name_(std::move(name)) {}
  ~CupsPrinter() override { close(); }
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  bool start_document(const std::string& document_name, const std::string& data_type) override {
    // One job at a time: a second start is refused until end_document has settled the first.
    if (!http_ || job_id_ != 0) return false;
    // "RAW" is translated to the CUPS raw format; any other data type goes to the server unchanged
    // as the document format.
    const char* format = data_type == "RAW" ? CUPS_FORMAT_RAW : data_type.c_str();
    job_id_ = cupsCreateJob(http_.get(), name_.c_str(), document_name.c_str(), 0, nullptr);
    if (job_id_ <= 0) {
      job_id_ = 0;
      return false;
    }
    // The final 1 marks this as the job's last document, so the job need not wait for more.
    // HTTP_STATUS_CONTINUE means the server is ready for data; on any other answer the job just
    // created is cancelled, or it would stay behind empty.
    if (cupsStartDocument(http_.get(), name_.c_str(), job_id_, document_name.c_str(), format, 1) !=
        HTTP_STATUS_CONTINUE) {
      cancel_job();
      return false;
    }
    sending_ = true;
    return true;
  }

  // CUPS gets the document as one stream without page calls, so start_page and end_page only tell
  // whether a document is open.
  bool start_page() override { return sending_; }

  bool write(const std::uint8_t* data, std::uint32_t size, std::uint32_t& written) override {
    if (!sending_) return false;
    // A zero-length chunk would end the request body, so an empty write sends nothing.
    if (size == 0) return true;
    if (cupsWriteRequestData(http_.get(), reinterpret_cast<const char*>(data), size) != HTTP_STATUS_CONTINUE)
      return false;
    // Adds to the caller's count instead of setting it, so the caller chooses the starting value.
    // A failed write leaves both counts alone and the document open, to be ended by end_document
    // or close().
    written += size;
    sent_ += size;
    return true;
  }

  bool end_page() override { return sending_; }

  Status end_document() override {
    if (!sending_) return fail("no document was started");
    sending_ = false;
    ipp_status_t status = cupsFinishDocument(http_.get(), name_.c_str());
    // Copied now because cancel_job sends a request of its own, which replaces the last error.
    std::string reason = cupsLastErrorString();
    // CUPS refuses an empty document ("Empty print file"); an empty job prints nothing
    // either way, so it is withdrawn and counts as done.
    if (sent_ == 0) {
      cancel_job();
      return ok();
    }
    if (!ipp_ok(status)) {
      cancel_job();
      return fail(reason.empty() ? ippErrorString(status) : reason);
    }
    // With the id cleared, close() and the destructor leave the job alone, and start_document
    // accepts a new one.
    job_id_ = 0;  // the job now belongs to the spooler
    return ok();
  }

  void close() override {
    if (!http_) return;
    // A job started but never finished would sit in the queue until the server gives up on it.
    if (job_id_ != 0) {
      // The open request body has to be finished first, since the cancel request travels over the
      // same connection. The result does not matter, as the job is withdrawn anyway. Calling
      // close() again returns at the top.
      if (sending_) cupsFinishDocument(http_.get(), name_.c_str());
      sending_ = false;
      cancel_job();
    }
    http_.reset();
  }

  std::optional<std::vector<SpoolerJobInfo>> list_jobs(std::uint32_t max_jobs) override {
    // No value means the queue could not be asked; an empty vector means it was not asked for any
    // jobs or has none.
    if (!http_ || sending_) return std::nullopt;
    if (max_jobs == 0) return std::vector<SpoolerJobInfo>{};
    JobsAnswer answer = get_active_jobs(http_.get(), name_, max_jobs);
    if (!ipp_ok(answer.status)) return std::nullopt;
    // Holds the caller's maximum even if the server returns more than the limit it was sent.
    if (answer.jobs.size() > max_jobs) answer.jobs.resize(max_jobs);
    return std::move(answer.jobs);
  }

 private:
  void cancel_job() {
    // The last argument 0 cancels the job without purging its record. The id is dropped whatever
    // the server answers, so a failed cancel is not repeated.
    if (job_id_ != 0) cupsCancelJob2(http_.get(), name_.c_str(), job_id_, 0);
    job_id_ = 0;
  }

  HttpPtr http_;
  std::string name_;
  int job_id_ = 0;
  bool sending_ = false;
  std::uint64_t sent_ = 0;
};

}  // namespace

std::string displayable_device_uri(const std::string& uri) {
  std::string out = uri;
  if (auto scheme_end = out.find("://"); scheme_end != std::string::npos) {
    auto authority = scheme_end + 3;
    auto authority_end = out.find_first_of("/?#", authority);
    if (authority_end == std::string::npos) authority_end = out.size();
    // Searching backwards from the end of the authority finds its last @, so a password containing
    // @ is removed whole, while an @ in the path is left alone. The check below rejects a match
    // that lies before the authority.
    auto at = out.rfind('@', authority_end == 0 ? 0 : authority_end - 1);
    if (at != std::string::npos && at >= authority) out.erase(authority, at + 1 - authority);
  }
  std::string escaped;
  for (char c : out) {
    if (c == ',') escaped += "%2C";
    else escaped += c;
  }
  return escaped;
}

namespace {

std::vector<SpoolerPrinterInfo> printers_on(http_t* http) {
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  static const char* const wanted[] = {"printer-name", "printer-info", "printer-make-and-model", "device-uri"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(wanted)), nullptr, wanted);
  IppPtr response(cupsDoRequest(http, request, "/"));
  // No queues at all is answered with "not found".
  if (!response || !ipp_ok(cupsLastError())) return {};

  // This may send another request, so the status of the printer list had to be checked before it.
  // The name is copied because CUPS owns the returned string.
  const char* default_name = cupsGetDefault2(http);
  std::string default_dest = default_name ? default_name : "";

  std::vector<SpoolerPrinterInfo> out;
  struct Fields {
    std::string name, info, model, uri;
  } f;
  // Works like finish in get_active_jobs: it runs at each separator and once after the loop, and
  // drops a group without a printer name.
  auto finish = [&] {
    if (!f.name.empty()) {
      SpoolerPrinterInfo p;
      p.name = f.name;
      p.description = without_commas(f.name) + "," + without_commas(f.model) + "," + displayable_device_uri(f.uri);
      p.comment = f.info;
      p.flags = f.name == default_dest ? 1u : 0u;
      out.push_back(std::move(p));
    }
    f = {};
  };
  for (ipp_attribute_t* attr = ippFirstAttribute(response.get()); attr; attr = ippNextAttribute(response.get())) {
    const char* attr_name = ippGetName(attr);
    if (attr_name == nullptr) {
      finish();
      continue;
    }
    if (ippGetGroupTag(attr) != IPP_TAG_PRINTER) continue;
    std::string_view n = attr_name;
    if (n == "printer-name") f.name = text_attr(attr);
    else if (n == "printer-info") f.info = text_attr(attr);
    else if (n == "printer-make-and-model") f.model = text_attr(attr);
    else if (n == "device-uri") f.uri = text_attr(attr);
  }
  finish();
  return out;
}

}  // namespace

std::vector<SpoolerPrinterInfo> CupsSpooler::enumerate_printers() {
  Connected c = connect_to_cups();
  if (!c.http) return {};
  return printers_on(c.http.get());
}

// One connection and one job listing for every queue, its jobs grouped by queue:
// a scan of 50 queues would otherwise open 50 connections and ask 100 questions.
std::vector<SpoolerQueueListing> CupsSpooler::enumerate_printers_with_jobs(std::uint32_t max_jobs) {
  Connected c = connect_to_cups();
  if (!c.http) return {};
  std::vector<SpoolerQueueListing> out;
  for (auto& printer : printers_on(c.http.get())) out.push_back({std::move(printer), {}});
  if (out.empty() || max_jobs == 0) return out;

  // max_jobs applies to each queue, so it cannot be sent as the limit for this joint listing; it
  // is applied in the loop below.
  JobsAnswer answer = get_active_jobs(c.http.get(), {}, 0);
  if (!ipp_ok(answer.status)) return out;  // as when each queue's listing fails: no jobs
  std::map<std::string, std::vector<SpoolerJobInfo>*> by_name;
  // The map points into the elements of out, so out must not grow or be reordered from here on.
  for (auto& queue : out) by_name.emplace(queue.printer.name, &queue.jobs);
  for (std::size_t i = 0; i < answer.jobs.size(); ++i) {
    auto found = by_name.find(answer.queues[i]);
    // With max_jobs 2 and jobs for A, B, A, A, queue A keeps its first two and B its one. A job
    // whose queue is empty or not in the list is dropped.
    if (found != by_name.end() && found->second->size() < max_jobs) found->second->push_back(answer.jobs[i]);
  }
  return out;
}

// Null stands for an empty name, no connection or a queue the server does not confirm. On success
// the printer takes over the connection used for the check.
std::unique_ptr<SpoolerPrinter> CupsSpooler::open_printer(const std::string& name) {
  if (name.empty()) return nullptr;
  Connected c = connect_to_cups();
  if (!c.http || !queue_exists(c.http.get(), name)) return nullptr;
  return std::make_unique<CupsPrinter>(std::move(c.http), name);
}

// Lists the active jobs, then cancels them one by one. The first real failure stops the loop, and
// jobs cancelled before it stay cancelled. could_not_run means the server was not reached or was
// unavailable; returned_error means it refused a request.
QueueClearOutcome CupsSpooler::clear_queue(const std::string& printer_name) {
  using Kind = QueueClearOutcome::Kind;
  Connected c = connect_to_cups();
  if (!c.http) return {Kind::could_not_run, c.error};

  JobsAnswer answer = get_active_jobs(c.http.get(), printer_name, 0);
  if (answer.status == IPP_STATUS_ERROR_NOT_FOUND) return {Kind::cleared, {}};  // no such queue: nothing to clear
  if (answer.status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return {Kind::could_not_run, cupsLastErrorString()};
  if (!ipp_ok(answer.status)) return {Kind::returned_error, cupsLastErrorString()};

  for (const auto& job : answer.jobs) {
    ipp_status_t status = cupsCancelJob2(c.http.get(), printer_name.c_str(), static_cast<int>(job.id), 0);
    // A job that finished or was cancelled meanwhile is gone either way.
    if (!ipp_ok(status) && status != IPP_STATUS_ERROR_NOT_FOUND && status != IPP_STATUS_ERROR_NOT_POSSIBLE)
      return {Kind::returned_error, cupsLastErrorString()};
  }
  return {Kind::cleared, {}};
}

}  // namespace tarvik::platform::linux_impl
