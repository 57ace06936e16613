/*
 * Runs a small argument table against JSON objects and checks which values arrive or which error
 * comes first. The table is worked through from top to bottom, filling one struct, and stops at
 * the first failure. Conditions and checks in the table see what earlier rows have already read,
 * so the order of rows is part of the behaviour.
 */
#include "commands/args.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarvik::commands {
namespace {

struct Sample {
  std::string name;
  std::optional<std::uint32_t> count;
  // The defaults differ from what the JSON cases send, so a key that was not read shows up as 7 or
  // "default".
  std::uint32_t rows = 7;
  std::string label = "default";
  bool checked = false;
};

// Setting the flag on success lets a test see that the check really ran; a count that was not
// given passes.
Status refuse_zero(Sample& s) {
  if (s.count && *s.count == 0) return fail("zero labels print nothing");
  s.checked = true;
  return ok();
}

// The condition on rows looks at count, so it must stand after it: rows is required only when
// count is absent. The check stands before label, so a zero count is reported ahead of a bad
// label.
const ArgTable<Sample> sample_args = {
    arg::required("name", &Sample::name, json::read_string),
    arg::optional("count", &Sample::count, json::read_u32),
    arg::when([](const Sample& s) { return !s.count; }, arg::required("rows", &Sample::rows, json::read_u32)),
    arg::check(refuse_zero),
    arg::optional("label", &Sample::label, json::read_string),
};

struct ArgsCase {
  const char* name;
  const char* args;
  const char* error;  // nullptr: read
  // These defaults equal those of the struct being filled, so a case names only what its JSON
  // changes.
  std::optional<std::uint32_t> count = std::nullopt;
  std::uint32_t rows = 7;
  const char* label = "default";
};

class ReadArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(ReadArgs, FirstFailureInTableOrder) {
  const auto& c = GetParam();
  auto read = read_args("sample", json::Json::parse(c.args), sample_args);
  if (c.error) {
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), c.error);
    return;
  }
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->name, "n");
  EXPECT_EQ(read->count, c.count);
  EXPECT_EQ(read->rows, c.rows);
  EXPECT_EQ(read->label, c.label);
  EXPECT_TRUE(read->checked);
}

// With {"name":"n","count":3,"rows":"x"} the condition is false, so the bad rows value is never
// looked at and rows stays 7. Unknown keys such as "extra" are ignored, and null for an optional
// key counts as not given.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadArgs,
    ::testing::Values(
        ArgsCase{"missing_required", R"({"count":1})",
                 "invalid args `name` for command `sample`: command sample missing required key name"},
        ArgsCase{"not_an_object", R"([1,2])",
                 "invalid args `name` for command `sample`: command sample missing required key name"},
        // A required key given as null is the reader's to refuse.
        ArgsCase{"required_null", R"({"name":null})",
                 "invalid args `name` for command `sample`: invalid type: null, expected a string"},
        // The table's order decides, not the object's.
        ArgsCase{"table_order_wins", R"({"label":5,"count":"x","name":"n"})",
                 "invalid args `count` for command `sample`: invalid type: string \"x\", expected u32"},
        ArgsCase{"optional_null_keeps_the_default", R"({"name":"n","count":null,"rows":2,"label":null})", nullptr,
                 std::nullopt, 2},
        ArgsCase{"condition_holds", R"({"name":"n"})",
                 "invalid args `rows` for command `sample`: command sample missing required key rows"},
        ArgsCase{"condition_fails_so_the_key_is_not_read", R"({"name":"n","count":3,"rows":"x"})", nullptr, 3u},
        // The check runs before the keys after it and answers in its own words.
        ArgsCase{"check_before_later_keys", R"({"name":"n","count":0,"label":5})", "zero labels print nothing"},
        ArgsCase{"later_key_after_the_check", R"({"name":"n","count":2,"label":5})",
                 "invalid args `label` for command `sample`: invalid type: integer `5`, expected a string"},
        ArgsCase{"all_given", R"({"name":"n","count":2,"label":"l","extra":1})", nullptr, 2u, 7, "l"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvik::commands
