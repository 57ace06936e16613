// Where the lines of a text in a typeface break and sit, measured with a
// stand-in where every character is 10 dots wide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/text_layout.h"

namespace tarvik::tspl {
namespace {

// Every byte except a UTF-8 continuation byte (10xxxxxx) adds 10, so a character counts once
// however many bytes it takes: "é" is two bytes but 10 dots wide.
double ten_per_character(std::string_view text) {
  double width = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) width += 10;
  }
  return width;
}

struct WrapCase {
  const char* name;
  const char* content;
  // Zero turns wrapping off, which leaves only the line breaks in the content.
  double width;
  std::vector<std::string> lines;
};

// A line may fill the width exactly: "aa bb" measures 50 and stays whole in 50, while "aa bb cc"
// measures 80 and breaks after "aa bb".
TEST(TextLayout, BreaksAtLineBreaksAndWrapsToTheWidth) {
  const WrapCase cases[] = {
      {"no width: lines as given", "a long line that never wraps\nnext", 0, {"a long line that never wraps", "next"}},
      {"CR before LF dropped, final LF opens no line", "ab\r\ncd\n", 0, {"ab", "cd"}},
      {"empty lines kept", "a\n\nb", 100, {"a", "", "b"}},
      {"fits exactly", "aa bb", 50, {"aa bb"}},
      {"wraps at the last space that fits", "aa bb cc", 50, {"aa bb", "cc"}},
      {"spaces at a break dropped", "aa    bb", 30, {"aa", "bb"}},
      {"spaces inside a line kept", "a  b cccc", 40, {"a  b", "cccc"}},
      {"leading spaces of a line kept", "  aa bb", 50, {"  aa", "bb"}},
      {"a long word breaks between characters", "abcdefgh", 30, {"abc", "def", "gh"}},
      {"a long word after a short one starts its own line", "a bcdefg h", 30, {"a", "bcd", "efg", "h"}},
      {"characters are never split", "ééééé", 20, {"éé", "éé", "é"}},
      {"narrower than one character: one per line", "abc", 5, {"a", "b", "c"}},
      {"each line wrapped on its own", "aaa bbb\nccc ddd", 30, {"aaa", "bbb", "ccc", "ddd"}},
  };
  for (const auto& c : cases) {
    auto lines = layout::lay_out_lines(c.content, c.width, layout::Align::left, ten_per_character);
    // Only the texts are compared here; the left positions have their own test below.
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.text);
    EXPECT_EQ(texts, c.lines) << c.name;
  }
}

struct AlignCase {
  const char* name;
  const char* content;
  double width;
  const char* align;  // nullptr: absent
  // One left edge in dots for each line laid out, so the length of this list also pins the number
  // of lines.
  std::vector<double> lefts;
};

// The left edge comes from the room a line leaves free. In 100 dots "ab" leaves 80, so center puts
// it at 40 and right at 80. Wrapped to 50, "aaaa bb" becomes lines of 40 and 20 dots, starting at
// 10 and 30. A character of 10 in a width of 5 would start at -5 and is held at 0.
TEST(TextLayout, PlacesEachLineWithinTheWidth) {
  const AlignCase cases[] = {
      {"left", "ab\nabcd", 100, "left", {0, 0}},
      {"absent is left", "ab", 100, nullptr, {0}},
      {"unknown is left", "ab", 100, "justify", {0}},
      {"center", "ab\nabcd", 100, "center", {40, 30}},
      {"center of an odd room keeps the half dot", "abc", 100, "center", {35}},
      {"right", "ab\nabcd", 100, "right", {80, 60}},
      {"right after wrapping", "aaaa bb", 50, "right", {10, 30}},
      {"without a width: left", "ab", 0, "right", {0}},
      {"a character wider than the width stays at the left edge", "a", 5, "right", {0}},
  };
  for (const auto& c : cases) {
    // Stays empty for nullptr, so that align_of sees an absent value and not a string.
    std::optional<std::string> align;
    if (c.align) align = c.align;
    auto lines = layout::lay_out_lines(c.content, c.width, layout::align_of(align), ten_per_character);
    std::vector<double> lefts;
    for (const auto& line : lines) lefts.push_back(line.left);
    EXPECT_EQ(lefts, c.lefts) << c.name;
  }
}

}  // namespace
}  // namespace tarvik::tspl
