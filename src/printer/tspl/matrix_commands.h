#pragma once

// TSPL's own commands for two-dimensional symbols (DMATRIX, PDF417, AZTEC,
// MAXICODE), every size parameter given so that the printer draws the symbol
// the studio shows.

#include <string>

#include "label/symbology.h"
#include "printer/tspl/document.h"

namespace tarvik::tspl {

// Appends the element's symbol; content that cannot be encoded is written as
// typed, with the sizes of an empty frame, for the printer to judge.
void append_matrix_symbol(std::string& out, const BarcodeElement& e, label::Symbology symbology, int label_width,
                          int label_height);

}  // namespace tarvik::tspl
