#pragma once

// Values asked when a print starts: "{{?Batch number}}" takes the value given
// for "Batch number". A value not given (or given empty) stops the print before
// anything is sent, naming the field. Values are printed as they are: a "{{"
// inside one is text, never a placeholder.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "json/read.h"
#include "data/date_fields.h"
#include "label/document.h"
#include "util/result.h"

namespace tarvik::data {

using PromptValues = std::map<std::string, std::string, std::less<>>;

// {"Batch number": "L-42", ...}: names (surrounding spaces ignored) to texts or numbers.
Result<PromptValues> read_prompt_values(const json::Json& value);

// "Batch number=L-42" as --set takes it; adds to `values`.
Status parse_prompt_setting(std::string_view text, PromptValues& values);

// The value given for a prompt, or nullptr when none (or an empty one) was.
const std::string* prompt_value(const PromptValues& values, std::string_view name);

// "No value given for {{?Batch}}, {{?Lot}}."
std::string missing_values_text(const std::vector<std::string>& names);

// A single label as print_document prints it: date, time and prompt fields
// filled, columns, "{{#}}" and brace escapes left as typed (no data to fill them).
Result<label::LabelDocument> fill_single_label(label::LabelDocument document, const PromptValues& values,
                                              const LocalTime& now);

}  // namespace tarvik::data
