#pragma once

// Marks to TSPL: the stock setup, one command per mark, PRINT and the
// optional CUT, each line ended by CR LF.

#include <string>

#include "layout/language_capabilities.h"
#include "layout/marks.h"

namespace tarvik::tspl {

// TSPL draws everything the studio lays out but a turned MaxiCode.
inline constexpr layout::LanguageCapabilities capabilities{
    .printer_fonts = true,
    .symbologies = {label::Symbology::code128, label::Symbology::code39, label::Symbology::ean13,
                    label::Symbology::ean8, label::Symbology::upca, label::Symbology::interleaved_2of5,
                    label::Symbology::codabar, label::Symbology::itf14, label::Symbology::gs1_128,
                    label::Symbology::datamatrix, label::Symbology::gs1_datamatrix, label::Symbology::pdf417,
                    label::Symbology::aztec, label::Symbology::maxicode},
    .readable_lines = true,
    .turned_maxicode = false,
    .turned_qr = true,
    .qr_input = layout::QrInput::automatic,
    .rounded_boxes = true,
};

void append_tspl_marks(std::string& out, const layout::LabelMarks& label);

}  // namespace tarvik::tspl
