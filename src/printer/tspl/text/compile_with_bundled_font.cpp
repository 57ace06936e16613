/*
 * Supplies the bundled drawer to callers that name none, then forwards to the three-argument
 * overload.
 */
#include "printer/tspl/compiler.h"

namespace tarvik::tspl {

std::string compile_tspl_job(const LabelDocument& document, const std::optional<PrintOptions>& options) {
  return compile_tspl_job(document, options, bundled_text_drawer());
}

}  // namespace tarvik::tspl
