/*
 * Delivers a print job's bytes to a spooler, TCP or serial target. The target's type picks one of
 * three streams, and delivering a whole buffer is one write and one finish on that stream. Each
 * stream owns its device handle, and a null handle means closed: a failed write or finish clears
 * it, and later calls get the "already ended" error. Writes must come before finish, which ends
 * the spooler document and sends the up to 127 bytes a serial stream may still hold back. Dropping
 * a stream without finish releases its handle, but such held bytes are never sent.
 */
#include "printer/delivery.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "printer/connection.h"

namespace tarvik::printer {

namespace {

using namespace std::chrono_literals;

constexpr const char* document_name = "Tarvik Label Print";
constexpr const char* data_type = "RAW";
constexpr auto connect_timeout = 5s;
// Limits the writes on the open serial port, while connect_timeout covers only the connecting of a
// TCP target.
constexpr auto serial_timeout = 8000ms;
constexpr std::size_t serial_chunk = 128;
constexpr auto pause_after_chunk = 20ms;
constexpr auto settle_after_flush = 100ms;

Status closed_stream() { return fail("The print job was already ended."); }

class SpoolerStream : public RawStream {
 public:
  SpoolerStream(std::string name, std::unique_ptr<platform::SpoolerPrinter> printer, std::size_t total)
      : name_(std::move(name)), printer_(std::move(printer)), total_(total) {}
  // A stream dropped without finish, such as after an error elsewhere, still ends its spooler
  // document. The result is discarded because a destructor cannot report it, and after finish this
  // does nothing.
  ~SpoolerStream() override { (void)end(); }

  Status write(std::span<const std::uint8_t> bytes) override {
    if (!printer_) return closed_stream();
    // The spooler takes a 32-bit count; a larger piece can never be written whole.
    auto count =
        static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), std::numeric_limits<std::uint32_t>::max()));
    std::uint32_t written = 0;
    bool wrote = printer_->write(bytes.data(), count, written);
    // Counted before the check so that a partial write shows in the message: 300 bytes taken of a
    // 1000-byte job reads "wrote 300/1000 bytes".
    written_ += written;
    // Compared with the full piece and not with the capped count, so a piece beyond 32 bits fails
    // even when the spooler took all it was offered.
    if (wrote && written == bytes.size()) return ok();
    (void)end();
    return short_write();
  }

  Status finish() override {
    if (!printer_) return closed_stream();
    auto ended = end();
    // Both must hold: a job that ended well but received fewer bytes than announced at opening is
    // still a failure.
    if (written_ == total_ && ended) return ok();
    // CUPS takes or refuses the whole job only when it ends: a refused job was
    // never printed, so none of its bytes count as written.
    if (!ended && written_ == total_) {
      return fail(fmt::format("Failed to write all raw bytes to printer '{}' (wrote 0/{} bytes). {}", name_, total_,
                              ended.error()));
    }
    // Reached when the byte count is off; the short count is then reported and an error from
    // ending the job is dropped.
    return short_write();
  }

  Status finish_early() override {
    // Lowers the expected length to what was written, so finish accepts the shorter job. A run
    // cancelled after 4000 of 10000 bytes is checked as 4000 of 4000.
    total_ = written_;
    return finish();
  }

 private:
  // The job is always ended once started, whatever the writes did; only the end
  // of a fully written job is looked at.
  Status end() {
    // Makes ending repeatable: finish, a failed write and the destructor all come here, and only
    // the first call finds a printer.
    if (!printer_) return ok();
    // Page, document and handle are closed in the reverse of the order open_spooler opened them.
    // The result of ending the document is kept while the handle is closed and released.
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

// Each failing step undoes just the steps before it: a refused document needs only the handle
// closed, a refused page needs the document ended first. Once the stream exists, its end() does
// this work.
Result<std::unique_ptr<RawStream>> open_spooler(const SpoolerTarget& target, std::size_t total, platform::Platform& p) {
  const auto& name = target.printer_name;
  auto printer = p.spooler.open_printer(name);
  if (!printer) {
    return fail(fmt::format("Failed to open {} '{}'. Check if it is plugged in and turned on.", p.words->spooler_printer, name));
  }
  if (!printer->start_document(document_name, data_type)) {
    printer->close();
    return fail(fmt::format("Failed to start print job for '{}'.", name));
  }
  if (!printer->start_page()) {
    (void)printer->end_document();
    printer->close();
    return fail(fmt::format("Failed to start print page for '{}'.", name));
  }
  return std::unique_ptr<RawStream>(new SpoolerStream(name, std::move(printer), total));
}

class TcpStream : public RawStream {
 public:
  explicit TcpStream(std::unique_ptr<platform::Connection> connection) : connection_(std::move(connection)) {}

  Status write(std::span<const std::uint8_t> bytes) override {
    if (!connection_) return closed_stream();
    auto sent = send_to_tcp_printer(*connection_, bytes);
    // Part of the piece may already have gone out, so the connection is dropped and the job cannot
    // continue on it.
    if (!sent) connection_.reset();
    return sent;
  }

  Status finish() override {
    if (!connection_) return closed_stream();
    connection_.reset();  // no shutdown handshake, no reply read
    return ok();
  }

 private:
  std::unique_ptr<platform::Connection> connection_;
};

Result<std::unique_ptr<RawStream>> open_tcp(const TcpTarget& target, platform::Platform& p) {
  auto connection = connect_tcp_printer(target, connect_timeout, p);
  if (!connection) return std::move(connection).take_error();
  return std::unique_ptr<RawStream>(new TcpStream(std::move(connection).value()));
}

// Between writes pending_ holds fewer than 128 bytes, and those are the oldest unsent ones, so
// they go out before anything from the next piece.
class SerialStream : public RawStream {
 public:
  SerialStream(std::string base, std::unique_ptr<platform::SerialPort> port)
      : base_(std::move(base)), port_(std::move(port)) {
    pending_.reserve(serial_chunk);
  }

  // Small paced chunks keep slow printers' receive buffers from overflowing; a
  // piece's tail waits for the next piece so that chunks stay 128 bytes long.
  Status write(std::span<const std::uint8_t> bytes) override {
    if (!port_) return closed_stream();
    // With 100 bytes pending and a piece of 300, the first 28 complete a chunk, the loop below
    // sends two chunks of 128, and the last 16 become the new tail.
    if (!pending_.empty()) {
      auto take = std::min(serial_chunk - pending_.size(), bytes.size());
      pending_.insert(pending_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
      bytes = bytes.subspan(take);
      // The whole piece fitted into the unfinished chunk, so nothing is left to send yet.
      if (pending_.size() < serial_chunk) return ok();
      auto sent = send_chunk(pending_);
      // Cleared only after sending, because the chunk is a view into this buffer and not a copy.
      pending_.clear();
      if (!sent) return sent;
    }
    while (bytes.size() >= serial_chunk) {
      auto sent = send_chunk(bytes.first(serial_chunk));
      if (!sent) return sent;
      bytes = bytes.subspan(serial_chunk);
    }
    pending_.assign(bytes.begin(), bytes.end());
    return ok();
  }

  Status finish() override {
    if (!port_) return closed_stream();
    // The last chunk may be shorter than 128 bytes, as no later piece can fill it.
    if (!pending_.empty()) {
      auto sent = send_chunk(pending_);
      if (!sent) return sent;
    }
    auto flushed = port_->flush();
    if (!flushed) return close_with(fmt::format("Failed to flush port '{}': {}", base_, flushed.error()));
    std::this_thread::sleep_for(settle_after_flush);
    port_.reset();
    return ok();
  }

 private:
  // Blocks for 20 ms after each chunk, so 1280 bytes take at least 200 ms in pauses alone. On
  // failure it closes the port, which is why callers just return the error.
  Status send_chunk(std::span<const std::uint8_t> chunk) {
    auto written = write_to_serial_printer(*port_, base_, chunk);
    if (!written) {
      port_.reset();
      return written;
    }
    std::this_thread::sleep_for(pause_after_chunk);
    return ok();
  }

  Status close_with(std::string text) {
    port_.reset();
    return fail(std::move(text));
  }

  std::string base_;
  std::unique_ptr<platform::SerialPort> port_;
  std::vector<std::uint8_t> pending_;
};

Result<std::unique_ptr<RawStream>> open_serial(const SerialTarget& target, platform::Platform& p) {
  auto port = open_serial_printer(target, serial_timeout, p);
  if (!port) return std::move(port).take_error();
  return std::unique_ptr<RawStream>(new SerialStream(base_port_name(target), std::move(port).value()));
}

}  // namespace

Result<std::unique_ptr<RawStream>> open_raw_stream(const PrintTarget& target, std::size_t total_size,
                                                   platform::Platform& platform) {
  // A new kind of target needs its own branch here, since the lambda returns nothing for a type
  // that matches none of them.
  return std::visit(
      [&](const auto& t) -> Result<std::unique_ptr<RawStream>> {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, SpoolerTarget>) return open_spooler(t, total_size, platform);
        if constexpr (std::is_same_v<T, TcpTarget>) return open_tcp(t, platform);
        if constexpr (std::is_same_v<T, SerialTarget>) return open_serial(t, platform);
      },
      target);
}

Status deliver_raw(const PrintTarget& target, std::span<const std::uint8_t> bytes, platform::Platform& platform) {
  auto stream = open_raw_stream(target, bytes.size(), platform);
  if (!stream) return std::move(stream).take_error();
  auto written = (*stream)->write(bytes);
  // No finish after a failed write: the stream has already closed itself, and finish would replace
  // the real error with the "already ended" one.
  if (!written) return written;
  return (*stream)->finish();
}

}  // namespace tarvik::printer
