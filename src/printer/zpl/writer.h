#pragma once

// Marks to ZPL II: one format per label, every field's data escaped with ^FH
// so that nothing a user types becomes a command.

#include <string>
#include <string_view>

#include "layout/language_capabilities.h"
#include "layout/marks.h"

namespace tarvik::zpl {

// ZPL's fonts are not the dot fonts the studio shows, and its interpretation
// lines are in those fonts: text and readable lines come as dots. It has no
// command for ITF-14's bearers, draws two-dimensional symbols by sizes of its
// own, cannot turn a QR code, chooses QR segments of its own in automatic
// input and rounds corners by a degree of its own.
inline constexpr layout::LanguageCapabilities capabilities{
    .printer_fonts = false,
    .symbologies = {label::Symbology::code128, label::Symbology::gs1_128, label::Symbology::code39,
                    label::Symbology::ean13, label::Symbology::ean8, label::Symbology::upca,
                    label::Symbology::interleaved_2of5, label::Symbology::codabar},
    .readable_lines = false,
    .turned_maxicode = false,
    .turned_qr = false,
    .qr_input = layout::QrInput::bytes,
    .rounded_boxes = false,
};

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
