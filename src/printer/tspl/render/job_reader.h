#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace tarvik::tspl::render {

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

// The text shown for bytes the job carried, safe for a one-line message:
// control and non-ASCII bytes as \xNN, at most `limit` bytes of the input.
std::string printable(std::string_view bytes, size_t limit = 24);

}  // namespace tarvik::tspl::render
