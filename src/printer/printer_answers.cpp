/*
 * Reads the raw bytes of a printer's answers into typed values, or into nothing when the shape is
 * wrong. ZPL answers are cut into STX/ETX frames and then into comma-separated fields; TSPL
 * answers must be a single line. The helpers return views into the answer, so its buffer must
 * outlive them, while the structs and strings handed out at the end own their text.
 */
#include "printer/printer_answers.h"

#include <charconv>

#include "label/printer_model.h"

namespace tarvik::printer {

namespace {

constexpr char answer_stx = 0x02, answer_etx = 0x03;

// Empty fields are kept so that positions hold: "a,,b" gives three fields, and empty text gives
// one empty field.
std::vector<std::string_view> split_fields(std::string_view text, char by) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  while (true) {
    auto at = text.find(by, from);
    out.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

std::string_view trimmed_field(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool is_printable_ascii(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// The whole text must be digits that fit 32 bits. "203x" stops before the end, and a sign, a space
// or an overflow fails too.
std::optional<std::uint32_t> whole_field(std::string_view text) {
  std::uint32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

std::optional<bool> flag_field(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

// One line, ended by CR, LF or the end of what came.
std::optional<std::string_view> single_answer_line(std::string_view answer) {
  // Trailing line ends are accepted, so "AB\r\n" gives "AB"; "A\r\nB" gives nothing because text
  // follows the line end.
  auto end = answer.find_first_of("\r\n");
  std::string_view line = answer.substr(0, end);
  if (end != std::string_view::npos && answer.find_first_not_of("\r\n", end) != std::string_view::npos) {
    return std::nullopt;
  }
  return line;
}

}  // namespace

std::vector<std::string_view> stx_etx_frames(std::string_view answer) {
  std::vector<std::string_view> frames;
  std::size_t at = 0;
  // The search resumes after each ETX, so an STX inside an open frame is part of its content and
  // does not start another.
  while ((at = answer.find(answer_stx, at)) != std::string_view::npos) {
    auto end = answer.find(answer_etx, at + 1);
    if (end == std::string_view::npos) break;
    frames.push_back(answer.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return frames;
}

std::optional<ZplHostIdentification> read_zpl_host_identification(std::string_view answer) {
  auto frames = stx_etx_frames(answer);
  if (frames.size() != 1 || !is_printable_ascii(frames[0])) return std::nullopt;
  auto fields = split_fields(frames[0], ',');
  if (fields.size() < 4) return std::nullopt;
  auto model = trimmed_field(fields[0]);
  auto dots = whole_field(trimmed_field(fields[2]));
  // 6 is accepted here on top of the resolutions that can be written for, so a caller may receive
  // a value that `can_write_for` refuses.
  if (model.empty() || !dots || !(*dots == 6 || label::is_printer_resolution(*dots))) return std::nullopt;
  // Memory: "8176KB", or a bare whole_field on older firmware.
  auto memory = trimmed_field(fields[3]);
  if (memory.ends_with("KB")) memory.remove_suffix(2);
  // Memory is checked only as a sign of a genuine answer and is not returned. "M1,V2,12,8176KB"
  // yields model "M1", version "V2" and 12 dots.
  if (!whole_field(memory)) return std::nullopt;
  return ZplHostIdentification{std::string(model), std::string(trimmed_field(fields[1])), *dots};
}

std::optional<ZplHostStatus> read_zpl_host_status(std::string_view answer) {
  auto frames = stx_etx_frames(answer);
  if (frames.size() != 3) return std::nullopt;
  auto first = split_fields(frames[0], ','), second = split_fields(frames[1], ',');
  if (first.size() < 3 || second.size() < 4) return std::nullopt;
  // Fields are counted from 0 and not trimmed. A first frame of "030,0,1" means paper present and
  // paused. The third frame only has to be there.
  auto paper_out = flag_field(first[1]), paused = flag_field(first[2]);
  auto head_up = flag_field(second[2]), ribbon_out = flag_field(second[3]);
  if (!paper_out || !paused || !head_up || !ribbon_out) return std::nullopt;
  return ZplHostStatus{*paper_out, *paused, *head_up, *ribbon_out};
}

std::optional<std::string> read_tspl_model(std::string_view answer) {
  auto line = single_answer_line(answer);
  if (!line) return std::nullopt;
  auto model = trimmed_field(*line);
  // The limit of 64 applies after trimming, so padding does not count towards it.
  if (model.empty() || model.size() > 64 || !is_printable_ascii(model)) return std::nullopt;
  return std::string(model);
}

std::optional<std::uint32_t> read_tspl_dpi(std::string_view answer) {
  auto line = single_answer_line(answer);
  if (!line) return std::nullopt;
  auto dpi = whole_field(trimmed_field(*line));
  if (!dpi) return std::nullopt;
  return label::dots_per_mm_of_dpi(*dpi);
}

}  // namespace tarvik::printer
