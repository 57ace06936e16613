/*
 * Compiles a label document into TSPL text in two steps: the layout turns it into marks at 8 dots
 * per mm, and append_tspl_marks writes them as commands. compile_tspl_job only adds a fresh,
 * pre-sized string.
 */
#include "printer/tspl/compiler.h"

#include <variant>

#include "printer/tspl/writer.h"

namespace tarvik::tspl {

std::uint32_t dots(double mm) { return layout::dots(mm, 8); }

namespace {

// A guess that saves reallocations, not a limit: two elements with contents of 10 and 20 bytes
// give 160 + 2 * 64 + 30 = 318.
size_t estimated_size(const label::LabelDocument& document) {
  size_t size = 160;
  for (const auto& element : document.elements) {
    size += 64;
    std::visit(
        [&size](const auto& e) {
          if constexpr (requires { e.content; }) size += e.content.size();
        },
        element);
  }
  return size;
}

}  // namespace

std::string compile_tspl_job(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options,
                             layout::TextDrawer& text, CompileNotes* notes, platform::SvgRasteriser* svg) {
  std::string out;
  out.reserve(estimated_size(document));
  append_tspl_job(out, document, options, text, notes, svg);
  return out;
}

void append_tspl_job(std::string& out, const label::LabelDocument& document, const std::optional<label::PrintOptions>& options,
                     layout::TextDrawer& text, CompileNotes* notes, platform::SvgRasteriser* svg) {
  append_tspl_marks(out, layout::lay_out_label(document, options, {8, capabilities}, text, notes, svg));
}

}  // namespace tarvik::tspl
