#pragma once

#include <string>
#include <string_view>

namespace tarvik::tspl {

// Appends `text` as a quoted TSPL string argument. A double quote would end the
// argument early and let the rest of the text run as commands, so it is written
// as the TSPL escape \["]; control characters (U+0000..U+001F, U+007F) would
// break the line structure of the job and are left out. Everything else,
// backslashes and UTF-8 bytes included, is written unchanged.
void append_quoted(std::string& out, std::string_view text);

}  // namespace tarvik::tspl
