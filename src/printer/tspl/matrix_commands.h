#pragma once

// TSPL's own commands for two-dimensional symbols (DMATRIX, PDF417, AZTEC,
// MAXICODE), every size parameter given so that the printer draws the symbol
// the studio shows.

#include <string>

#include "layout/marks.h"

namespace tarvik::tspl {

// Appends the symbol's command; content that could not be encoded is written
// as typed, with the sizes of an empty frame, for the printer to judge.
void append_matrix_symbol(std::string& out, const layout::MatrixMark& mark);

}  // namespace tarvik::tspl
