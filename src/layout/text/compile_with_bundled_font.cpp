/*
 * Compiles a job with the process-wide shared drawer, which starts without system fonts.
 */
#include "printer/tspl/compiler.h"

namespace tarvik::tspl {

std::string compile_tspl_job(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options) {
  return compile_tspl_job(document, options, layout::bundled_text_drawer());
}

}  // namespace tarvik::tspl
