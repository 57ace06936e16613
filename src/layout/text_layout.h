#pragma once

// Where the lines of a text drawn in a typeface go: its breaks, its wrapping to
// the element's width and each line's offset for the alignment. Widths come
// from the drawer, so the layout itself knows nothing of fonts.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::layout {

enum class Align { left, center, right };

// "center" and "right"; anything else, and absent, is left.
Align align_of(const std::optional<std::string>& align);

struct LaidOutLine {
  std::string text;
  double left = 0;  // dots from the block's left edge
};

// The advance of a piece of one line, in dots.
using MeasureText = std::function<double(std::string_view)>;

// Takes the next line of a text's content off the front of `rest`: up to
// "\n", a "\r" right before it counting as part of the break. A trailing "\n"
// opens no further line.
std::string_view take_content_line(std::string_view& rest);

// The content split at "\n" (a "\r" right before it dropped; a final "\n"
// opens no further line). With `width` > 0 each line is wrapped at spaces (the
// spaces at a break dropped), a word wider than the width broken between
// characters, and placed within [0, width] as `align` says; a line that does
// not fit stays at 0.
std::vector<LaidOutLine> lay_out_lines(std::string_view content, double width, Align align,
                                       const MeasureText& measure);

}  // namespace tarvik::layout
