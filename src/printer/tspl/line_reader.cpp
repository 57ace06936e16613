/*
 * Splits TSPL text into a command word and arguments, and recognises the header of a BITMAP, whose
 * raw data cannot be split as text. A caller tries read_bitmap_header first and hands the line to
 * read_job_line only when that gives nothing.
 */
#include "printer/tspl/line_reader.h"

#include <fmt/format.h>

namespace tarvik::tspl {

namespace {

// The four characters \["] that stand for one quote inside a quoted argument.
constexpr std::string_view kQuoteEscape = "\\[\"]";

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Takes the first word off `rest` and leaves the remainder, leading blanks included; at the end
// both are empty.
std::string_view next_word(std::string_view& rest) {
  rest = trim(rest);
  size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  return word;
}

}  // namespace

std::optional<BitmapHeader> read_bitmap_header(std::string_view text) {
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skip_blanks();
  constexpr std::string_view kWord = "BITMAP";
  if (text.substr(i, kWord.size()) != kWord) return std::nullopt;
  i += kWord.size();
  // A blank must follow the word, so "BITMAPS 1" is not taken for a header.
  if (i >= text.size() || (text[i] != ' ' && text[i] != '\t')) return std::nullopt;
  std::uint64_t fields[5] = {};
  for (auto& field : fields) {
    skip_blanks();
    std::size_t digits = 0;
    // Ten digits cannot overflow 64 bits, and they suffice for any 32-bit number; an eleventh is
    // left standing and fails the comma test.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 10) {
      field = field * 10 + static_cast<std::uint64_t>(text[i] - '0');
      ++i, ++digits;
    }
    if (digits == 0 || field > 0xFFFFFFFFu) return std::nullopt;
    skip_blanks();
    if (i >= text.size() || text[i] != ',') return std::nullopt;
    ++i;
  }
  BitmapHeader header;
  header.x = static_cast<std::uint32_t>(fields[0]);
  header.y = static_cast<std::uint32_t>(fields[1]);
  header.width_bytes = static_cast<std::uint32_t>(fields[2]);
  header.height = static_cast<std::uint32_t>(fields[3]);
  header.mode = static_cast<std::uint32_t>(fields[4]);
  header.length = i;
  // The fields are still 64 bits wide here, so the product of two 32-bit values cannot wrap.
  header.payload = fields[2] * fields[3];
  return header;
}

std::string printable(std::string_view bytes, size_t limit) {
  std::string out;
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x20 || c >= 0x7F) {
      out += fmt::format("\\x{:02X}", c);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  if (bytes.size() > limit) out += "…";
  return out;
}

Result<JobLine> read_job_line(std::string_view line) {
  JobLine out;
  std::string_view rest = line;
  out.command = std::string(next_word(rest));
  if (out.command == "SET") out.command += " " + std::string(next_word(rest));
  rest = trim(rest);
  if (rest.empty()) return out;

  while (true) {
    rest = trim(rest);
    Argument arg;
    if (!rest.empty() && rest.front() == '"') {
      arg.quoted = true;
      size_t i = 1;
      while (true) {
        if (i >= rest.size()) return fail("a quoted argument is not closed");
        // The escape is tested before the closing quote because it contains a quote itself: a\["]b
        // would otherwise end after the bracket.
        if (rest.substr(i, kQuoteEscape.size()) == kQuoteEscape) {
          arg.text.push_back('"');
          i += kQuoteEscape.size();
          continue;
        }
        if (rest[i] == '"') break;
        arg.text.push_back(rest[i++]);
      }
      rest = trim(rest.substr(i + 1));
      if (!rest.empty() && rest.front() != ',') return fail("text follows a closing quote");
    } else {
      size_t comma = rest.find(',');
      arg.text = std::string(trim(rest.substr(0, comma)));
      if (arg.text.find('"') != std::string::npos) return fail("a quote inside an unquoted argument");
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma);
    }
    out.arguments.push_back(std::move(arg));
    if (rest.empty()) break;
    // After a trailing comma the loop runs once more on empty text, so "BOX 1," has two arguments,
    // the second empty.
    rest.remove_prefix(1);  // the comma
  }
  return out;
}

}  // namespace tarvik::tspl
