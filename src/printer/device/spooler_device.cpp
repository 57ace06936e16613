/*
 * Sends label jobs to a queue of the system's print spooler and answers what can be learned about
 * that queue. Opening starts a document and a page, then hands the printer to a SpoolerJob, which
 * counts the bytes taken and compares them with the job size when it is finished. The job ends
 * once, whether by a short write, a finish or its destruction. Probing reads the queue's jobs and
 * identifying reads the printer list, so neither starts a job.
 */
#include "printer/device/spooler_device.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "printer/queue.h"
#include "printer/spooler_devices.h"

namespace tarvik::printer {

namespace {

constexpr const char* document_name = "Tarvik Label Print";
constexpr const char* data_type = "RAW";

class SpoolerJob final : public Channel {
 public:
  SpoolerJob(std::string name, std::unique_ptr<platform::SpoolerPrinter> printer, std::size_t total)
      : name_(std::move(name)), printer_(std::move(printer)), total_(total) {}
  // Ends a job dropped without a finish; after a finish or a short write printer_ is already null
  // and nothing happens.
  ~SpoolerJob() override { (void)end(); }

  Status write(std::span<const std::uint8_t> bytes) override {
    // The spooler takes a 32-bit count; a larger piece can never be written whole.
    auto count =
        static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), std::numeric_limits<std::uint32_t>::max()));
    std::uint32_t written = 0;
    bool wrote = printer_->write(bytes.data(), count, written);
    // Counted before the result is checked, so the failure text includes what a short write did
    // deliver.
    written_ += written;
    // A piece goes whole or the job fails; the rest is not sent again. Since a failure ends the
    // job and releases printer_, no write may follow one.
    if (wrote && written == bytes.size()) return ok();
    (void)end();
    return short_write();
  }

  // A queue passes nothing back.
  Result<platform::Bytes> read(std::size_t, std::chrono::milliseconds) override { return platform::Bytes{}; }

  Status finish() override {
    auto ended = end();
    // Both must hold: with 1000 bytes announced and 600 taken, a good end still gives "wrote
    // 600/1000".
    if (written_ == total_ && ended) return ok();
    // CUPS takes or refuses the whole job only when it ends: a refused job was
    // never printed, so none of its bytes count as written.
    if (!ended && written_ == total_) {
      return fail(fmt::format("Failed to write all raw bytes to printer '{}' (wrote 0/{} bytes). {}", name_, total_,
                              ended.error()));
    }
    return short_write();
  }

  Status finish_early() override {
    // Makes what was sent so far the whole job, so finish() does not report a deliberate stop as a
    // short write.
    total_ = written_;
    return finish();
  }

 private:
  // The job is always ended once started, whatever the writes did; only the end
  // of a fully written job is looked at.
  Status end() {
    if (!printer_) return ok();
    // Page, document, handle: the reverse of the order in open(). Only the document's result is
    // kept, and the reset makes a second call return ok.
    printer_->end_page();
    auto ended = printer_->end_document();
    printer_->close();
    printer_.reset();
    return ended;
  }

  Status short_write() const {
    return fail(fmt::format("Failed to write all raw bytes to printer '{}' (wrote {}/{} bytes).", name_, written_,
                            total_));
  }

  std::string name_;
  std::unique_ptr<platform::SpoolerPrinter> printer_;
  std::size_t total_;
  std::size_t written_ = 0;
};

}  // namespace

// The prefix keeps a queue apart from a network printer whose "tcp:" key holds the same text.
std::string SpoolerDevice::lane_key() const { return "spooler:" + target_.printer_name; }

std::string SpoolerDevice::display_name() const { return target_.printer_name; }

Result<std::unique_ptr<Channel>> SpoolerDevice::open(platform::Platform& p, const OpenTimes&, std::size_t job_size) {
  const auto& name = target_.printer_name;
  auto printer = p.spooler.open_printer(name);
  if (!printer) {
    return fail(fmt::format("Failed to open {} '{}'. Check if it is plugged in and turned on.", p.words->spooler_printer, name));
  }
  // Each failure from here undoes just the steps that succeeded: a refused document needs only the
  // close, a refused page also the document's end.
  if (!printer->start_document(document_name, data_type)) {
    printer->close();
    return fail(fmt::format("Failed to start print job for '{}'.", name));
  }
  if (!printer->start_page()) {
    (void)printer->end_document();
    printer->close();
    return fail(fmt::format("Failed to start print page for '{}'.", name));
  }
  return std::unique_ptr<Channel>(std::make_unique<SpoolerJob>(name, std::move(printer), job_size));
}

Result<ConnectionDiagnostic> SpoolerDevice::probe(platform::Platform& platform) {
  auto jobs = list_queue(target_.printer_name, platform);
  // Waiting jobs do not make the probe negative; they change the count and the texts and add the
  // advice.
  if (jobs.empty()) return ConnectionDiagnostic{true, 0, "Spooler Ready (0 queued jobs)", std::nullopt};
  auto n = static_cast<std::uint32_t>(jobs.size());
  return ConnectionDiagnostic{
      true, n, fmt::format("Online with {} pending/stuck print job(s)", n),
      fmt::format("Queue has {} job(s) waiting. Click 'Clear Queue' if printing is blocked.", n)};
}

Result<PrinterStatus> SpoolerDevice::status(platform::Platform&, label::PrinterLanguage) {
  return fail(fmt::format(
      "The printer status can only be asked of a TCP or serial printer; the queue '{}' passes no answer back.",
      target_.printer_name));
}

Result<PrinterIdentity> SpoolerDevice::identify(platform::Platform& platform) {
  for (const auto& info : platform.spooler.enumerate_printers()) {
    if (info.name != target_.printer_name) continue;
    // "name,make-and-model,port"
    std::string make_and_model;
    auto first = info.description.find(',');
    if (first != std::string::npos) {
      auto second = info.description.find(',', first + 1);
      // For "Front,Maker M2,USB1" the commas are at 5 and 14, so 8 characters from 6 give "Maker
      // M2". Without a second comma the rest is taken; without a first the text stays empty.
      make_and_model = info.description.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                                      : second - first - 1);
    }
    auto driver = platform.spooler.driver_name(info.name);
    // A driver name that cannot be had becomes an empty text, so the other two can still identify
    // the printer.
    return identity_from_queue(info.name, make_and_model, driver.value_or(std::string()));
  }
  return fail(fmt::format("The printer '{}' is not in the system's printer list.", target_.printer_name));
}

std::vector<PrinterDevice> SpoolerDevice::list(platform::Platform& platform) { return spooler_devices(platform); }

}  // namespace tarvik::printer
