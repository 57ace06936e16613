/*
 * Pins the nesting limit of parse_bounded: 512 levels of arrays and objects pass, and one more is
 * an error. Small builders make texts of an exact depth, and depth_of measures the parsed tree to
 * confirm it. Other tests keep depth apart from width and from brackets inside strings, and too
 * deep apart from broken, two outcomes that parse_or_discarded folds into one discarded value.
 */
#include "json/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik::json {
namespace {

std::string nested_arrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Needs at least one level. The innermost "{}" counts as a level itself, so one wrapper fewer is
// opened and closed: 2 gives {"a":{}}.
std::string nested_objects(int levels) {
  std::string text;
  for (int i = 1; i < levels; ++i) text += R"({"a":)";
  text += "{}";
  return text + std::string(levels - 1, '}');
}

// Arrays and objects by turns: [{"a":[{"a":...}]}].
std::string nested_mixed(int levels) {
  // Closing brackets are added at the front so they mirror the opening ones, and the innermost
  // level goes whole into open. Three levels give open [{"a":[] and close }].
  std::string open;
  std::string close;
  for (int i = 0; i < levels; ++i) {
    if (i % 2 == 0) {
      open += i + 1 < levels ? "[" : "[]";
      close = (i + 1 < levels ? "]" : "") + close;
    } else {
      open += i + 1 < levels ? R"({"a":)" : "{}";
      close = (i + 1 < levels ? "}" : "") + close;
    }
  }
  return open + close;
}

// Follows the first child only, which is enough for the single chains the builders make. A final
// empty container still counts as a level. The loop avoids recursion on deep trees.
int depth_of(const Json& value) {
  int depth = 0;
  const Json* at = &value;
  while (at->is_array() || at->is_object()) {
    ++depth;
    if (at->empty()) break;
    at = at->is_array() ? &(*at)[0] : &at->begin().value();
  }
  return depth;
}

TEST(ParseBounded, TakesUpTo512LevelsOfArraysAndObjectsAndRefusesDeeperWithItsText) {
  struct Case {
    const char* name;
    std::string text;
    int depth;  // 0: refused
  };
  const Case cases[] = {
      {"arrays, just under", nested_arrays(511), 511},
      {"arrays, at the limit", nested_arrays(512), 512},
      {"arrays, one over", nested_arrays(513), 0},
      {"objects, just under", nested_objects(511), 511},
      {"objects, at the limit", nested_objects(512), 512},
      {"objects, one over", nested_objects(513), 0},
      {"by turns, at the limit", nested_mixed(512), 512},
      {"by turns, one over", nested_mixed(513), 0},
      {"a hundred thousand deep", R"({"cmd":"print_document","args":{"document":)" + nested_arrays(100000) + "}}", 0},
      {"deep, then cut off", std::string(100000, '['), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = parse_bounded(c.text);
    if (c.depth == 0) {
      ASSERT_FALSE(parsed);
      EXPECT_EQ(parsed.error(), "the JSON is nested deeper than 512 levels");
    } else {
      ASSERT_TRUE(parsed) << parsed.error();
      EXPECT_EQ(depth_of(*parsed), c.depth);
    }
  }
}

TEST(ParseBounded, CountsOnlyNestingNeverWidthOrBracketsInsideStrings) {
  std::string wide = "[";
  for (int i = 0; i < 100000; ++i) wide += i ? ",[]" : "[]";
  wide += "]";
  auto parsed = parse_bounded(wide);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->size(), 100000u);

  std::string brackets = "[\"" + std::string(10000, '[') + std::string(10000, '{') + "\"]";
  auto text = parse_bounded(brackets);
  ASSERT_TRUE(text);
  EXPECT_EQ((*text)[0].get<std::string>().size(), 20000u);

  // An escaped quote does not end a string; an escaped backslash before the quote does.
  auto quoted = parse_bounded(R"(["\"[[[)" + std::string(600, '[') + R"(", 1])");
  ASSERT_TRUE(quoted);
  EXPECT_EQ(quoted->size(), 2u);
  // Here the string ends at once, so the arrays are real: 512 inside the outer one make 513
  // levels.
  auto after_backslash = parse_bounded(R"(["\\",)" + nested_arrays(512) + "]");
  ASSERT_FALSE(after_backslash);

  // Side by side, each at the limit: neither is deeper.
  auto twice = parse_bounded("[" + nested_arrays(511) + "," + nested_arrays(511) + "]");
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->size(), 2u);
}

// Broken syntax is not an error result: the parse succeeds with a discarded value. A caller has to
// check both the result and is_discarded().
TEST(ParseBounded, ATextThatIsNotJsonIsADiscardedValueAsBefore) {
  for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "nul", "[1] x"}) {
    SCOPED_TRACE(text);
    auto parsed = parse_bounded(text);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->is_discarded());
  }
  auto plain = parse_bounded(R"({"cmd":"x","args":{"n":[1,2.5,"three",null,true]}})");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->dump(), R"({"cmd":"x","args":{"n":[1,2.5,"three",null,true]}})");
}

TEST(ParseBounded, TheOrDiscardedFormMakesTooDeepUnreadableLikeAnyBrokenText) {
  EXPECT_TRUE(parse_or_discarded(nested_objects(513)).is_discarded());
  EXPECT_TRUE(parse_or_discarded("{").is_discarded());
  EXPECT_EQ(parse_or_discarded(R"({"width":800})")["width"], 800);
}

}  // namespace
}  // namespace tarvik::json
