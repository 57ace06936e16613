/*
 * Splits an element's content into literal and field segments in one scan from left to right,
 * without filling in values. Literal text gathers as a run that is added before each field or
 * brace escape. Field names are trimmed before they are classified.
 */
#include "data/placeholders.h"

#include "data/date_fields.h"

namespace tarvik::data {

namespace {

// Extends a preceding text segment, so "a{{{{b" ends up as the single text "a{{b".
void add_text(ContentTemplate& t, std::string_view text) {
  if (text.empty()) return;
  if (!t.segments.empty() && t.segments.back().kind == Segment::Kind::text) {
    t.segments.back().text.append(text);
  } else {
    t.segments.push_back({Segment::Kind::text, std::string(text)});
  }
}

}  // namespace

bool ContentTemplate::has_fields() const {
  for (const auto& s : segments) {
    if (s.kind != Segment::Kind::text) return true;
  }
  return false;
}

std::string_view trim_name(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  return name;
}

ContentTemplate parse_placeholders(std::string_view content) {
  ContentTemplate t;
  std::size_t run = 0;  // start of the literal text not yet added
  std::size_t i = 0;
  while (i < content.size()) {
    std::string_view rest = content.substr(i);
    // Four braces must be tested before two, or "{{{{" would open a field.
    if (rest.starts_with("{{{{") || rest.starts_with("}}}}")) {
      add_text(t, content.substr(run, i - run));
      add_text(t, rest.substr(0, 2));
      t.changed = true;
      i += 4;
      run = i;
      continue;
    }
    if (rest.starts_with("{{")) {
      std::size_t close = content.find("}}", i + 2);
      // With no closing braces left, the text from run onward, this "{{" included, is added after
      // the loop.
      if (close == std::string_view::npos) break;
      add_text(t, content.substr(run, i - run));
      std::string_view name = trim_name(content.substr(i + 2, close - i - 2));
      // The order matters: a name that parse_date_field accepts is not looked for among the
      // columns.
      if (name == "#") {
        t.segments.push_back({Segment::Kind::serial, "#"});
      } else if (name.starts_with('?')) {
        t.segments.push_back({Segment::Kind::prompt, std::string(trim_name(name.substr(1)))});
      } else if (parse_date_field(name)) {
        t.segments.push_back({Segment::Kind::date, std::string(name)});
      } else {
        t.segments.push_back({Segment::Kind::column, std::string(name)});
      }
      t.changed = true;
      i = close + 2;
      run = i;
      continue;
    }
    ++i;
  }
  add_text(t, content.substr(run));
  return t;
}

}  // namespace tarvik::data
