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

// What a compile could not print as asked, for the designer and the print dialog.
struct LeftOutElement {
  std::string id;
  std::string message;
};
struct CompileNotes {
  std::vector<std::string> missing_characters;  // no font has them: drawn as hollow boxes
  std::vector<std::string> missing_fonts;       // typefaces not on this machine: drawn in the bundled face
  std::vector<LeftOutElement> left_out;         // elements left off the label (a picture that cannot be read)
};

// The whole TSPL job for one label: stock setup, drawing lines, PRINT and the
// optional CUT, each line ended by CR LF. Cannot fail. A text line with any
// character outside printable ASCII, and every text in a typeface, is drawn by
// `text` and sent as BITMAP lines; what could not be drawn as asked is noted in
// `notes` (each character and family once, in order).
std::string compile_tspl_job(const LabelDocument& document, const std::optional<PrintOptions>& options,
                             TextDrawer& text, CompileNotes* notes = nullptr);

// The same job appended to `out`, for runs that compile label after label into
// one reused buffer.
void append_tspl_job(std::string& out, const LabelDocument& document, const std::optional<PrintOptions>& options,
                     TextDrawer& text, CompileNotes* notes = nullptr);

// With the bundled font alone (no system fonts), for tools and tests.
std::string compile_tspl_job(const LabelDocument& document, const std::optional<PrintOptions>& options);

}  // namespace tarvik::tspl
