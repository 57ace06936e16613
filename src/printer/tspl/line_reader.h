#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace tarvik::tspl {

struct Argument {
  std::string text;     // quoted arguments without their quotes, \["] read as "
  bool quoted = false;
};

// One line of a TSPL job: the command word ("SET CUTTER" counts as one) and its
// comma-separated arguments.
struct JobLine {
  std::string command;
  std::vector<Argument> arguments;
};

// Fails when a quoted argument is not closed or text follows its closing quote.
Result<JobLine> read_job_line(std::string_view line);

// `BITMAP x,y,W,H,mode,` is followed by exactly W*H raw bytes, whatever they
// are (line ends included), then the line end.
struct BitmapHeader {
  std::uint32_t x = 0, y = 0, width_bytes = 0, height = 0, mode = 0;
  std::size_t length = 0;     // bytes up to and with the fifth comma
  std::uint64_t payload = 0;  // W*H
};

// The header `text` begins with; nullopt when `text` is not, or not yet, a
// whole BITMAP header of five whole numbers (the line is then read as text).
std::optional<BitmapHeader> read_bitmap_header(std::string_view text);

// The text shown for bytes the job carried, safe for a one-line message:
// control and non-ASCII bytes as \xNN, at most `limit` bytes of the input.
std::string printable(std::string_view bytes, size_t limit = 24);

}  // namespace tarvik::tspl
