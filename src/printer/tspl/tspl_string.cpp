/*
 * Writes quoted arguments by copying stretches of ordinary bytes in one go, pausing at bytes that
 * are dropped or escaped.
 */
#include "printer/tspl/tspl_string.h"

namespace tarvik::tspl {

namespace {

bool needs_care(unsigned char c) { return c < 0x20 || c == 0x7F || c == '"'; }

}  // namespace

void append_quoted(std::string& out, std::string_view text) {
  out.push_back('"');
  size_t run = 0;  // start of the bytes not yet copied
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!needs_care(c)) continue;
    out.append(text.data() + run, i - run);
    // A control character adds nothing here; the next stretch simply starts after it.
    if (c == '"') out.append("\\[\"]");
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
  out.push_back('"');
}

}  // namespace tarvik::tspl
