#pragma once

// Marks to ZPL II: one format per label, every field's data escaped with ^FH
// so that nothing a user types becomes a command.

#include <string>
#include <string_view>

#include "layout/marks.h"

namespace tarvik::zpl {

void append_zpl_marks(std::string& out, const layout::LabelMarks& label);

// `data` as ^FH_ field data: ^, ~, _ and control bytes as _XX.
void append_field_data(std::string& out, std::string_view data);

// ^GFA's data for `rows` rows of `row_bytes` (1 = black): ZPL's ASCII
// compression or :Z64:, whichever is shorter.
std::string graphic_field_data(std::string_view bits, std::int64_t row_bytes, std::int64_t rows);

// ZPL's largest ^PQ.
inline constexpr std::uint32_t max_zpl_copies = 99'999'999;

// Slews one label forward, so the printer can measure the gap.
inline constexpr const char* zpl_feed_job = "~PH";

}  // namespace tarvik::zpl
