/*
 * Runs parse_placeholders over a table of label texts and compares both parts of its result, the
 * ordered segments and the changed flag. Each case passes through one parameterized test body.
 * Together the cases fix that doubled braces open and close a field, that four in a row stand for
 * two literal ones, and that an opening pair without a closing one stays text.
 */
#include "data/placeholders.h"

#include <gtest/gtest.h>

namespace tarvik::data {
namespace {

using Kind = Segment::Kind;

struct PlaceholderCase {
  const char* name;
  const char* content;
  // Expected in reading order, with adjoining literal text merged: "{{{{Name}}" gives the single
  // text "{{Name}}", and empty content gives no segments at all.
  std::vector<Segment> segments;
  // True once a field was found or an escape was undone. "{{{{x}}}}" holds no field yet expects
  // true, while "a {{ b" expects false.
  bool changed;
};

class Placeholders : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(Placeholders, SplitIntoTextColumnsAndSerial) {
  const auto& c = GetParam();
  auto parsed = parse_placeholders(c.content);
  EXPECT_EQ(parsed.segments, c.segments);
  EXPECT_EQ(parsed.changed, c.changed);
}

// The case names become test name suffixes, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placeholders,
    ::testing::Values(
        PlaceholderCase{"plain_text", "SKU 12345", {{Kind::text, "SKU 12345"}}, false},
        PlaceholderCase{"empty", "", {}, false},
        PlaceholderCase{"one_column", "{{Name}}", {{Kind::column, "Name"}}, true},
        PlaceholderCase{"column_in_text",
                        "Price: {{Unit Price}} EUR",
                        {{Kind::text, "Price: "}, {Kind::column, "Unit Price"}, {Kind::text, " EUR"}},
                        true},
        PlaceholderCase{"spaces_around_the_name_ignored", "{{  Unit Price\t}}", {{Kind::column, "Unit Price"}}, true},
        PlaceholderCase{"serial", "BOX-{{#}}", {{Kind::text, "BOX-"}, {Kind::serial, "#"}}, true},
        PlaceholderCase{"serial_with_spaces", "{{ # }}", {{Kind::serial, "#"}}, true},
        PlaceholderCase{"hash_inside_a_name_is_a_column", "{{Item #}}", {{Kind::column, "Item #"}}, true},
        PlaceholderCase{"two_fields_side_by_side",
                        "{{A}}{{#}}",
                        {{Kind::column, "A"}, {Kind::serial, "#"}},
                        true},
        PlaceholderCase{"escaped_open", "{{{{Name}}", {{Kind::text, "{{Name}}"}}, true},
        PlaceholderCase{"escaped_both", "{{{{x}}}}", {{Kind::text, "{{x}}"}}, true},
        PlaceholderCase{"escape_then_field",
                        "}}}}{{Name}}",
                        {{Kind::text, "}}"}, {Kind::column, "Name"}},
                        true},
        PlaceholderCase{"unclosed_open_stays_text", "a {{ b", {{Kind::text, "a {{ b"}}, false},
        PlaceholderCase{"lone_braces_stay_text", "{a} }} {", {{Kind::text, "{a} }} {"}}, false},
        PlaceholderCase{"empty_name_is_a_column_named_empty", "{{ }}", {{Kind::column, ""}}, true},
        PlaceholderCase{"closes_at_the_first_closing_pair",
                        "{{a}}}",
                        {{Kind::column, "a"}, {Kind::text, "}"}},
                        true},
        PlaceholderCase{"line_breaks_and_utf8_kept",
                        "Größe\n{{Größe}}",
                        {{Kind::text, "Größe\n"}, {Kind::column, "Größe"}},
                        true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvik::data
