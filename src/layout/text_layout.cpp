/*
 * Turns a text's content into positioned lines. lay_out_lines cuts the content at newlines with
 * take_content_line, passes each piece through wrap, and then works out a left offset per finished
 * line. All widths come from the caller's measure function, so wrapping and alignment agree with
 * whatever font it measures in. The views taken from the content are copied into strings before
 * the result is returned.
 */
#include "layout/text_layout.h"

#include <algorithm>

namespace tarvik::layout {

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx: "é" is C3 A9, and A9 & C0
// is 80.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offsets where characters of `word` end, so a break never splits one.
std::vector<std::size_t> character_ends(std::string_view word) {
  std::vector<std::size_t> out;
  for (std::size_t i = 1; i <= word.size(); ++i) {
    if (i == word.size() || !continuation(word[i])) out.push_back(i);
  }
  return out;
}

// Greedy: as many words as fit, then a new line; a word too wide for a line of
// its own takes as many characters as fit (at least one).
void wrap(std::string_view line, double width, const MeasureText& measure, std::vector<std::string>& out) {
  // A width of 0 or less turns wrapping off, and an empty line is kept as a blank one.
  if (width <= 0 || line.empty() || measure(line) <= width) {
    out.emplace_back(line);
    return;
  }
  constexpr auto npos = std::string_view::npos;
  const std::size_t first = out.size();
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t taken = start;  // the end of the longest piece of whole words that fits
    // Measures from the line's start to each word's end, not word by word, so the spaces between
    // count. At one dot per character and width 5, "aa bb cc" gives "aa bb", then "cc".
    for (std::size_t pos = start; pos < line.size();) {
      std::size_t word_begin = line.find_first_not_of(' ', pos);
      if (word_begin == npos) break;
      std::size_t word_end = std::min(line.find(' ', word_begin), line.size());
      if (measure(line.substr(start, word_end - start)) > width) break;
      taken = pos = word_end;
    }
    if (taken == start) {
      std::size_t word_begin = line.find_first_not_of(' ', start);
      if (word_begin == npos) {
        if (out.size() == first) out.emplace_back();  // spaces alone, wider than the line
        break;
      }
      std::string_view piece = line.substr(start, std::min(line.find(' ', word_begin), line.size()) - start);
      auto ends = character_ends(piece);
      // Binary search over character counts: `fits` characters are known to fit, `too_wide` are
      // known not to. With five one-dot characters and width 3 it tries 2, 3 and 4 and ends with
      // fits = 3. This relies on a longer prefix never measuring narrower.
      std::size_t fits = 0, too_wide = ends.size();
      while (too_wide - fits > 1) {
        std::size_t mid = (fits + too_wide) / 2;
        if (measure(piece.substr(0, ends[mid - 1])) <= width) {
          fits = mid;
        } else {
          too_wide = mid;
        }
      }
      // Taking at least one character moves `start` forward even when none fits; otherwise the
      // loop would never end.
      taken = start + ends[std::max<std::size_t>(fits, 1) - 1];
      out.emplace_back(line.substr(start, taken - start));
      start = taken;
      continue;
    }
    out.emplace_back(line.substr(start, taken - start));
    start = line.find_first_not_of(' ', taken);
    if (start == npos) break;
  }
}

}  // namespace

Align align_of(const std::optional<std::string>& align) {
  if (align && *align == "center") return Align::center;
  if (align && *align == "right") return Align::right;
  return Align::left;
}

std::string_view take_content_line(std::string_view& rest) {
  std::size_t nl = rest.find('\n');
  std::string_view line = rest.substr(0, nl);
  if (nl != std::string_view::npos) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    rest.remove_prefix(nl + 1);
  } else {
    rest = {};
  }
  return line;
}

std::vector<LaidOutLine> lay_out_lines(std::string_view content, double width, Align align,
                                       const MeasureText& measure) {
  std::vector<std::string> texts;
  std::string_view rest = content;
  while (!rest.empty()) wrap(take_content_line(rest), width, measure, texts);
  std::vector<LaidOutLine> out;
  out.reserve(texts.size());
  for (auto& text : texts) {
    double left = 0;
    // In a width of 100, a line of 40 starts at 30 when centred and at 60 when right-aligned. An
    // overlong line has negative room, which becomes 0.
    if (width > 0 && align != Align::left) {
      double room = width - measure(text);
      left = std::max(0.0, align == Align::center ? room / 2 : room);
    }
    out.push_back({std::move(text), left});
  }
  return out;
}

}  // namespace tarvik::layout
