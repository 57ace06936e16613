#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "printer/tspl/document.h"
#include "printer/tspl/text/text_drawer.h"

namespace tarvik::tspl {

// The TSPL manual's largest number of copies in PRINT.
inline constexpr std::uint32_t max_copies = 999'999'999;
// The largest label the compiler draws text bitmaps for (and the renderer draws).
inline constexpr int max_label_width = 4096;
inline constexpr int max_label_height = 16384;

// The whole TSPL job for one label: stock setup, drawing lines, PRINT and the
// optional CUT, each line ended by CR LF. Cannot fail. A text line with any
// character outside printable ASCII is drawn by `text` and sent as a BITMAP;
// characters no font could draw are added to `missing` (once each, in order).
std::string compile_tspl_job(const LabelDocument& document, const std::optional<PrintOptions>& options,
                             TextDrawer& text, std::vector<std::string>* missing = nullptr);

// The same job appended to `out`, for runs that compile label after label into
// one reused buffer.
void append_tspl_job(std::string& out, const LabelDocument& document, const std::optional<PrintOptions>& options,
                     TextDrawer& text, std::vector<std::string>* missing = nullptr);

// With the bundled font alone (no system fonts), for tools and tests.
std::string compile_tspl_job(const LabelDocument& document, const std::optional<PrintOptions>& options);

}  // namespace tarvik::tspl
