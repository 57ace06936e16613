#pragma once

#include <optional>
#include <string>

#include "printer/tspl/document.h"

namespace tarvik::tspl {

// The whole TSPL job for one label: stock setup, drawing lines, PRINT and the
// optional CUT, each line ended by CR LF. Cannot fail.
std::string compile_tspl_job(const LabelDocument& document, const std::optional<PrintOptions>& options);

// The same job appended to `out`, for runs that compile label after label into
// one reused buffer.
void append_tspl_job(std::string& out, const LabelDocument& document, const std::optional<PrintOptions>& options);

}  // namespace tarvik::tspl
