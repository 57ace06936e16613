/*
 * Asks a printer for its condition and brings the answers of two languages to one status byte and
 * one text. ask_status sends the TSPL query itself or goes through ask_zpl, whose flags
 * status_byte_of_zpl packs into the TSPL bits, so status_words serves both. Silence gives a status
 * without a byte, while a failed write or read gives an error.
 */
#include "printer/status.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include <fmt/format.h>

#include "printer/device/device.h"
#include "printer/printer_answers.h"

namespace tarvik::printer {

namespace {

constexpr std::array<std::uint8_t, 3> status_query = {0x1B, '!', '?'};

// The meaning of each bit, lowest first; bit 6 has none in the command's definition.
constexpr const char* bit_words[8] = {"head open", "paper jam", "out of paper", "out of ribbon",
                                      "paused",    "printing",  nullptr,        "other error"};

// Only the first byte counts; an empty answer is a result of its own, not an error.
PrinterStatus from_answer(const platform::Bytes& answer) {
  if (answer.empty()) return PrinterStatus{std::nullopt, "no status answer"};
  return PrinterStatus{answer.front(), status_words(answer.front())};
}

// Zebra documents that some conditions (media out, head open) can keep a
// printer from answering ~HS at all; that reads as no answer, not as ready.
Result<PrinterStatus> ask_zpl(Channel& channel) {
  // Each of the three status lines ends with ETX (0x03), so the third one marks the answer as
  // complete and ends the wait before the timeout.
  auto answer = channel.ask("~HS", status_answer_timeout, [](const std::string& a) {
    return std::count(a.begin(), a.end(), '\x03') >= 3;
  });
  if (!answer) return std::move(answer).take_error();
  if (answer->empty()) return PrinterStatus{std::nullopt, "no status answer"};
  auto status = read_zpl_host_status(*answer);
  if (!status) return PrinterStatus{std::nullopt, "status answer not understood"};
  std::uint8_t byte = status_byte_of_zpl(status->paper_out, status->paused, status->head_up, status->ribbon_out);
  return PrinterStatus{byte, status_words(byte)};
}

}  // namespace

std::uint8_t status_byte_of_zpl(bool paper_out, bool paused, bool head_up, bool ribbon_out) {
  // Paper out and paused together give 0x04 | 0x10 = 0x14, which status_words reads as "out of
  // paper, paused".
  return static_cast<std::uint8_t>((head_up ? 0x01 : 0) | (paper_out ? 0x04 : 0) | (ribbon_out ? 0x08 : 0) |
                                   (paused ? 0x10 : 0));
}

std::string status_words(std::uint8_t byte) {
  if (byte == 0) return "ready";
  std::string words;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(byte & (1u << bit))) continue;
    if (!words.empty()) words += ", ";
    // Bit 6 has no word, so 0x41 becomes "head open, unknown status bit 0x40".
    words += bit_words[bit] ? std::string(bit_words[bit]) : fmt::format("unknown status bit 0x{:02X}", 1u << bit);
  }
  return words;
}

json::Json to_json(const PrinterStatus& status) {
  json::Json out = json::Json::object();
  // A missing byte is written as null, which keeps it apart from 0, "ready".
  out["byte"] = status.byte ? json::Json(*status.byte) : json::Json(nullptr);
  out["text"] = status.text;
  return out;
}

Result<PrinterStatus> ask_status(Channel& channel, label::PrinterLanguage language,
                                 const std::function<std::string(const std::string&)>& read_failed) {
  if (language == label::PrinterLanguage::zpl) return ask_zpl(channel);
  auto sent = channel.write(status_query);
  if (!sent) return std::move(sent).take_error();
  auto answer = channel.read(1, status_answer_timeout);
  // Only a failed read is reworded by the caller; a failed write keeps the channel's own error.
  if (!answer) return fail(read_failed(answer.error()));
  return from_answer(*answer);
}

Result<PrinterStatus> query_printer_status(const PrintTarget& target, platform::Platform& platform,
                                          label::PrinterLanguage language) {
  return make_device(target)->status(platform, language);
}

}  // namespace tarvik::printer
