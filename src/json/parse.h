#pragma once

// Parsing JSON that comes from outside: a page's call, `invoke`'s arguments, a
// label file, a stored file, another start's message. nlohmann's parser keeps
// its own stack, but copying, dumping and reading a parsed tree recurse once
// per level, so a text nested a hundred thousand deep would take the process
// down later; it is refused here, before any tree is built.

#include <string_view>

#include "json/read.h"
#include "util/result.h"

namespace tarvik::json {

// Arrays and objects inside one another, the outermost counting as one: far
// beyond any label or call, far within the stack.
inline constexpr int max_nesting = 512;
inline constexpr std::string_view nesting_refusal = "the JSON is nested deeper than 512 levels";

// The parsed value, or nesting_refusal for a text nested deeper than
// max_nesting. A text that is not JSON gives a discarded value (is_discarded()),
// as nlohmann's parse without exceptions does.
Result<Json> parse_bounded(std::string_view text);

// For readers to whom any unreadable text is the same: a discarded value for a
// text that is not JSON or is nested too deep.
Json parse_or_discarded(std::string_view text);

}  // namespace tarvik::json
