/*
 * Asks a printer how it is and turns the reply into one status byte with its words.
 * query_printer_status picks the path: a ZPL printer on TCP or serial is asked with ~HS, and
 * everything else goes to the query overload for its target type. A query opens its own line,
 * sends the question, waits at most status_answer_timeout and lets the line go on return. A failed
 * connection, write or read is an error, whereas silence is a successful result without a byte, so
 * callers must look at `byte` before taking a printer for ready.
 */
#include "printer/status.h"

#include <algorithm>
#include <array>
#include <string>
#include <span>

#include <fmt/format.h>

#include "printer/connection.h"
#include "printer/printer_answers.h"
#include "printer/printer_line.h"

namespace tarvik::printer {

namespace {

using namespace std::chrono_literals;

constexpr std::array<std::uint8_t, 3> status_query = {0x1B, '!', '?'};
// A status question, not a job: give up sooner than delivery does.
constexpr auto tcp_connect_timeout = 2000ms;
constexpr auto serial_write_timeout = 2500ms;

// The meaning of each bit, lowest first; bit 6 has none in the command's definition.
constexpr const char* bit_words[8] = {"head open", "paper jam", "out of paper", "out of ribbon",
                                      "paused",    "printing",  nullptr,        "other error"};

// Silence and byte 0 must stay apart: an answer of 0x00 reads "ready", while an empty one leaves
// `byte` unset.
PrinterStatus from_answer(const platform::Bytes& answer) {
  if (answer.empty()) return PrinterStatus{std::nullopt, "no status answer"};
  return PrinterStatus{answer.front(), status_words(answer.front())};
}

Result<PrinterStatus> query(const TcpTarget& target, platform::Platform& platform) {
  auto connection = connect_tcp_printer(target, tcp_connect_timeout, platform);
  if (!connection) return std::move(connection).take_error();
  auto sent = send_to_tcp_printer(**connection, status_query);
  if (!sent) return std::move(sent).take_error();
  auto answer = (*connection)->read(1, status_answer_timeout);
  if (!answer) {
    return fail(fmt::format("Failed to read the status of the printer at {}: {}", tcp_address_text(target),
                            answer.error()));
  }
  return from_answer(*answer);
}

Result<PrinterStatus> query(const SerialTarget& target, platform::Platform& platform) {
  auto port = open_serial_printer(target, serial_write_timeout, platform);
  if (!port) return std::move(port).take_error();
  auto base = base_port_name(target);
  auto written = write_to_serial_printer(**port, base, status_query);
  if (!written) return std::move(written).take_error();
  auto answer = (*port)->read(1, status_answer_timeout);
  if (!answer) return fail(fmt::format("Failed to read the status from '{}': {}", base, answer.error()));
  return from_answer(*answer);
}

// Zebra documents that some conditions (media out, head open) can keep a
// printer from answering ~HS at all; that reads as no answer, not as ready.
Result<PrinterStatus> query_zpl(const PrintTarget& target, platform::Platform& platform) {
  // A placeholder failure: one of the two branches below replaces it before it is looked at.
  Result<std::unique_ptr<PrinterLine>> line = fail("");
  if (const auto* tcp = std::get_if<TcpTarget>(&target)) line = open_tcp_line(*tcp, tcp_connect_timeout, platform);
  else line = open_serial_line(std::get<SerialTarget>(target), serial_write_timeout, platform);
  if (!line) return std::move(line).take_error();
  // The answer is whole once three 0x03 bytes have come, one closing each status line; until then
  // ask keeps waiting, up to the timeout.
  auto answer = ask(**line, "~HS", status_answer_timeout, [](const std::string& a) {
    return std::count(a.begin(), a.end(), '\x03') >= 3;
  });
  if (!answer) return std::move(answer).take_error();
  if (answer->empty()) return PrinterStatus{std::nullopt, "no status answer"};
  auto status = read_zpl_host_status(*answer);
  // An answer that came but cannot be parsed is reported as a status without a byte, not as a
  // failure.
  if (!status) return PrinterStatus{std::nullopt, "status answer not understood"};
  std::uint8_t byte = status_byte_of_zpl(status->paper_out, status->paused, status->head_up, status->ribbon_out);
  return PrinterStatus{byte, status_words(byte)};
}

// std::visit needs an overload for each target type; this one refuses without touching the
// platform.
Result<PrinterStatus> query(const SpoolerTarget& target, platform::Platform&) {
  return fail(fmt::format(
      "The printer status can only be asked of a TCP or serial printer; the queue '{}' passes no answer back.",
      target.printer_name));
}

}  // namespace

std::uint8_t status_byte_of_zpl(bool paper_out, bool paused, bool head_up, bool ribbon_out) {
  // Head up and paused together give 0x01 | 0x10 = 0x11, which status_words reads as "head open,
  // paused". Bits 1, 5, 6 and 7 stay clear on this path.
  return static_cast<std::uint8_t>((head_up ? 0x01 : 0) | (paper_out ? 0x04 : 0) | (ribbon_out ? 0x08 : 0) |
                                   (paused ? 0x10 : 0));
}

std::string status_words(std::uint8_t byte) {
  if (byte == 0) return "ready";
  std::string words;
  for (int bit = 0; bit < 8; ++bit) {
    // For 0x05 bits 0 and 2 pass, giving "head open, out of paper".
    if (!(byte & (1u << bit))) continue;
    if (!words.empty()) words += ", ";
    // The null entry has to be tested before a std::string is built from it; bit 6 becomes
    // "unknown status bit 0x40".
    words += bit_words[bit] ? std::string(bit_words[bit]) : fmt::format("unknown status bit 0x{:02X}", 1u << bit);
  }
  return words;
}

json::Json to_json(const PrinterStatus& status) {
  json::Json out = json::Json::object();
  // JSON null marks a missing answer, so that it is not mistaken for the number 0.
  out["byte"] = status.byte ? json::Json(*status.byte) : json::Json(nullptr);
  out["text"] = status.text;
  return out;
}

Result<PrinterStatus> query_printer_status(const PrintTarget& target, platform::Platform& platform,
                                          label::PrinterLanguage language) {
  // A spooler target falls through to its refusing overload even for ZPL, since query_zpl handles
  // just the other two types.
  if (language == label::PrinterLanguage::zpl && !std::holds_alternative<SpoolerTarget>(target)) {
    return query_zpl(target, platform);
  }
  return std::visit([&](const auto& t) { return query(t, platform); }, target);
}

}  // namespace tarvik::printer
