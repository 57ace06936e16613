#pragma once

// Marks to TSPL: the stock setup, one command per mark, PRINT and the
// optional CUT, each line ended by CR LF.

#include <string>

#include "layout/marks.h"

namespace tarvik::tspl {

void append_tspl_marks(std::string& out, const layout::LabelMarks& label);

}  // namespace tarvik::tspl
