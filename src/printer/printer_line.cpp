/*
 * Puts a TCP connection and a serial port behind one send-and-read interface, so that a single
 * gathering loop serves both. Each open function connects first and wraps the result only on
 * success; a failure is passed on with the error it came with. The wrapper owns its connection or
 * port, sends through the delivery helpers and reads from the platform object directly.
 */
#include "printer/printer_line.h"

#include <span>

#include "printer/connection.h"

namespace tarvik::printer {

namespace {

using LineClock = std::chrono::steady_clock;

constexpr std::size_t max_question_answer = 512;

std::span<const std::uint8_t> question_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class TcpPrinterLine : public PrinterLine {
 public:
  explicit TcpPrinterLine(std::unique_ptr<platform::Connection> connection) : connection_(std::move(connection)) {}
  Status send(std::string_view bytes) override { return send_to_tcp_printer(*connection_, question_bytes(bytes)); }
  Result<platform::Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) override {
    return connection_->read(max_bytes, timeout);
  }

 private:
  std::unique_ptr<platform::Connection> connection_;
};

class SerialPrinterLine : public PrinterLine {
 public:
  SerialPrinterLine(std::unique_ptr<platform::SerialPort> port, std::string name)
      : port_(std::move(port)), name_(std::move(name)) {}
  Status send(std::string_view bytes) override { return write_to_serial_printer(*port_, name_, question_bytes(bytes)); }
  Result<platform::Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) override {
    return port_->read(max_bytes, timeout);
  }

 private:
  std::unique_ptr<platform::SerialPort> port_;
  std::string name_;
};

}  // namespace

Result<std::unique_ptr<PrinterLine>> open_tcp_line(const TcpTarget& target, std::chrono::milliseconds connect_timeout,
                                                   platform::Platform& platform) {
  auto connection = connect_tcp_printer(target, connect_timeout, platform);
  if (!connection) return std::move(connection).take_error();
  return std::unique_ptr<PrinterLine>(std::make_unique<TcpPrinterLine>(std::move(connection).value()));
}

Result<std::unique_ptr<PrinterLine>> open_serial_line(const SerialTarget& target,
                                                      std::chrono::milliseconds write_timeout,
                                                      platform::Platform& platform) {
  auto port = open_serial_printer(target, write_timeout, platform);
  if (!port) return std::move(port).take_error();
  return std::unique_ptr<PrinterLine>(std::make_unique<SerialPrinterLine>(std::move(port).value(), base_port_name(target)));
}

Result<std::string> ask(PrinterLine& line, std::string_view question, std::chrono::milliseconds wait,
                        const std::function<bool(const std::string&)>& complete) {
  auto sent = line.send(question);
  if (!sent) return std::move(sent).take_error();
  std::string answer;
  // The clock starts after the send, so a slow send takes nothing from `wait`.
  const auto deadline = LineClock::now() + wait;
  // `complete` also sees the empty answer before the first read; if it accepts that, nothing is
  // read.
  while (!complete(answer) && answer.size() < max_question_answer) {
    // Cut to whole milliseconds: a remainder under 1 ms counts as none and ends the loop instead
    // of becoming a zero time-out.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - LineClock::now());
    if (left <= std::chrono::milliseconds(0)) break;
    // Asks only for the room left, at most 12 bytes once 500 are in, and `left` makes `wait` one
    // budget over all reads.
    auto got = line.read(max_question_answer - answer.size(), left);
    // What came before a failed or empty read is still returned as a success, so a caller must
    // judge for itself whether the answer is whole.
    if (!got || got->empty()) break;
    answer.append(got->begin(), got->end());
  }
  return answer;
}

}  // namespace tarvik::printer
