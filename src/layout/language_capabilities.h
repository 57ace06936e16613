#pragma once

// What a printer language draws itself exactly as the studio shows it, in the
// spirit of zint's ZBarcode_Cap: each writer's folder gives the record of its
// language, and the layout sends as dots whatever the record leaves out. The
// layout reads the record, never the language.

#include <cstdint>
#include <initializer_list>

#include "label/symbology.h"
#include "layout/symbols.h"

namespace tarvik::layout {

struct Symbologies {
  std::uint32_t bits = 0;

  constexpr Symbologies() = default;
  constexpr Symbologies(std::initializer_list<label::Symbology> list) {
    for (label::Symbology s : list) bits |= bit(s);
  }
  constexpr bool has(label::Symbology s) const { return (bits & bit(s)) != 0; }
  static constexpr std::uint32_t bit(label::Symbology s) { return std::uint32_t{1} << static_cast<unsigned>(s); }
};

struct LanguageCapabilities {
  // Printable ASCII in the dot fonts "1" to "5", cell for cell as the studio draws them.
  bool printer_fonts = false;
  // The symbologies it has a command of its own for, drawing the bars and
  // modules the layout fits.
  Symbologies symbologies;
  // A barcode's human-readable line in the studio's dot font.
  bool readable_lines = false;
  // Its MaxiCode turned by 90, 180 or 270 degrees.
  bool turned_maxicode = false;
  // Its QR code turned by 90, 180 or 270 degrees.
  bool turned_qr = false;
  // How its QR command puts the content into segments.
  QrInput qr_input = QrInput::automatic;
  // Corners rounded by the studio's radius.
  bool rounded_boxes = false;
};

}  // namespace tarvik::layout
