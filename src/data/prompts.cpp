/*
 * Gathers prompt values from JSON or NAME=VALUE text into a map, and writes them into the elements
 * of a single label. Names are trimmed both when stored and when looked up, so "{{? Lot }}" finds
 * a value given as "Lot ". An empty value is stored like the others, but the lookup reports it as
 * missing.
 */
#include "data/prompts.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "data/placeholders.h"

namespace tarvik::data {

Result<PromptValues> read_prompt_values(const json::Json& value) {
  if (!value.is_object()) return fail(json::invalid_type(value, "a map"));
  PromptValues values;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.value().is_string()) {
      values[std::string(trim_name(it.key()))] = it.value().get<std::string>();
    } else if (it.value().is_number()) {
      // A number is kept as its JSON text, so 42 becomes "42".
      values[std::string(trim_name(it.key()))] = it.value().dump();
    } else {
      return fail(json::invalid_type(it.value(), "a string or a number"));
    }
  }
  return values;
}

Status parse_prompt_setting(std::string_view text, PromptValues& values) {
  // Splitting at the first "=" lets the value hold more of them: "Lot=A=B" gives "A=B". Only the
  // name is trimmed.
  auto eq = text.find('=');
  if (eq == std::string_view::npos || trim_name(text.substr(0, eq)).empty()) {
    return fail(fmt::format("--set takes \"NAME=VALUE\", not \"{}\"", text));
  }
  values[std::string(trim_name(text.substr(0, eq)))] = std::string(text.substr(eq + 1));
  return ok();
}

// The pointer leads into values, so it must not outlive that entry.
const std::string* prompt_value(const PromptValues& values, std::string_view name) {
  auto found = values.find(trim_name(name));
  if (found == values.end() || found->second.empty()) return nullptr;
  return &found->second;
}

std::string missing_values_text(const std::vector<std::string>& names) {
  std::vector<std::string> shown;
  for (const auto& n : names) shown.push_back("{{?" + n + "}}");
  return fmt::format("No value given for {}.", fmt::join(shown, ", "));
}

Result<label::LabelDocument> fill_single_label(label::LabelDocument document, const PromptValues& values,
                                              const LocalTime& now) {
  // Names are gathered over all elements, so that one error lists every missing prompt once.
  std::vector<std::string> missing;
  for (auto& element : document.elements) {
    std::string* content = label::content_of(element);
    if (!content || content->find("{{") == std::string::npos) continue;
    // This views *content, so the new text is built apart and assigned after the scan.
    const std::string_view in = *content;
    std::string out;
    std::size_t i = 0;
    while (i < in.size()) {
      std::string_view rest = in.substr(i);
      if (rest.starts_with("{{{{") || rest.starts_with("}}}}")) {
        // All four braces are copied at once, or the second pair would be taken for a field's
        // opening.
        out.append(rest.substr(0, 4));
        i += 4;
        continue;
      }
      std::size_t close = rest.starts_with("{{") ? in.find("}}", i + 2) : std::string_view::npos;
      if (close == std::string_view::npos) {
        out.push_back(in[i++]);
        continue;
      }
      std::string_view name = trim_name(in.substr(i + 2, close - i - 2));
      if (name.starts_with('?')) {
        std::string_view prompt = trim_name(name.substr(1));
        if (const std::string* value = prompt_value(values, prompt)) {
          out.append(*value);
        } else if (std::find(missing.begin(), missing.end(), prompt) == missing.end()) {
          missing.emplace_back(prompt);
        }
      } else if (auto field = parse_date_field(name)) {
        out.append(date_field_text(*field, now));
      } else {
        out.append(in.substr(i, close + 2 - i));
      }
      i = close + 2;
    }
    *content = std::move(out);
  }
  if (!missing.empty()) return fail(fmt::format("Nothing was printed. {}", missing_values_text(missing)));
  return document;
}

}  // namespace tarvik::data
