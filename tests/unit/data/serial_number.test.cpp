// Serial numbers and quantities of a run of labels.

#include <gtest/gtest.h>

#include "data/quantity.h"
#include "data/serial_number.h"

namespace tarvik::data {
namespace {

struct SerialCase {
  const char* name;
  // Braces fill start, step and width in that order; {} keeps the defaults, which count 1, 2, 3
  // without padding.
  SerialNumbering numbering;
  // Zero-based position in the run, so index 0 gives the start itself and the tenth row has index
  // 9.
  std::size_t index;
  const char* text;
};

class SerialText : public ::testing::TestWithParam<SerialCase> {};

// Chains the two steps from numbering to text: serial_value works out start + index * step, for
// example 1000 + 3 * 5 = 1015, and format_serial pads that to the width. The ASSERT ends a case
// before an empty optional is dereferenced.
TEST_P(SerialText, CountsAndPads) {
  const auto& c = GetParam();
  auto value = serial_value(c.numbering, c.index);
  ASSERT_TRUE(value);
  EXPECT_EQ(format_serial(*value, c.numbering.width), c.text);
}

// The width is a minimum for the whole text, sign included: {0, -1, 4} at index 5 gives -5, shown
// as "-005" in four characters. Longer numbers are kept in full, so width 3 still shows "123457".
INSTANTIATE_TEST_SUITE_P(Cases, SerialText,
                         ::testing::Values(SerialCase{"defaults_first_row", {}, 0, "1"},
                                           SerialCase{"defaults_tenth_row", {}, 9, "10"},
                                           SerialCase{"start_and_step", {1000, 5, 0}, 3, "1015"},
                                           SerialCase{"padded", {7, 1, 6}, 0, "000007"},
                                           SerialCase{"wider_than_the_padding", {123456, 1, 3}, 1, "123457"},
                                           SerialCase{"counting_down", {3, -1, 0}, 2, "1"},
                                           SerialCase{"negative_pads_after_the_sign", {0, -1, 4}, 5, "-005"},
                                           SerialCase{"zero_step_repeats", {42, 0, 0}, 99, "42"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving the int64 range gives no value instead of a wrapped one. INT64_MAX * 2 overflows in the
// product and INT64_MAX + 1 in the sum, while INT64_MAX - 1 + 1 lands exactly on the limit and
// still counts.
TEST(SerialValue, LeavingTheRangeIsNoValue) {
  EXPECT_FALSE(serial_value({INT64_MAX, 1, 0}, 1));
  EXPECT_FALSE(serial_value({0, INT64_MAX, 0}, 2));
  EXPECT_EQ(serial_value({INT64_MAX - 1, 1, 0}, 1), INT64_MAX);
}

struct SerialArgCase {
  const char* text;
  // Must be set wherever error is null, because the loop then dereferences it without a check.
  std::optional<SerialNumbering> expected;
  const char* error;
};

// Parts left out fall back to step 1 and width 0. A bad part is quoted alone in the message, but a
// fourth part makes the whole argument invalid, so all of it is quoted.
TEST(SerialNumberingArgument, StartStepWidth) {
  const SerialArgCase cases[] = {
      {"100", SerialNumbering{100, 1, 0}, nullptr},
      {"100,10", SerialNumbering{100, 10, 0}, nullptr},
      {"1,1,6", SerialNumbering{1, 1, 6}, nullptr},
      {"-5,-1", SerialNumbering{-5, -1, 0}, nullptr},
      {"", std::nullopt, "the serial start \"\" is not a whole number"},
      {"1.5", std::nullopt, "the serial start \"1.5\" is not a whole number"},
      {"1,x", std::nullopt, "the serial step \"x\" is not a whole number"},
      {"1,1,33", std::nullopt, "the serial width \"33\" is not a whole number from 0 to 32"},
      {"1,1,-1", std::nullopt, "the serial width \"-1\" is not a whole number from 0 to 32"},
      {"1,2,3,4", std::nullopt, "--serial takes START[,STEP[,WIDTH]], not \"1,2,3,4\""},
  };
  for (const auto& c : cases) {
    auto r = parse_serial_numbering(c.text);
    if (c.error) {
      ASSERT_FALSE(r.ok()) << c.text;
      EXPECT_EQ(r.error(), c.error);
    } else {
      ASSERT_TRUE(r.ok()) << c.text << ": " << r.error();
      EXPECT_EQ(r->start, c.expected->start) << c.text;
      EXPECT_EQ(r->step, c.expected->step) << c.text;
      EXPECT_EQ(r->width, c.expected->width) << c.text;
    }
  }
}

// The JSON form has the same defaults and the same width limit of 32 as the argument form, but
// words its errors differently. A start of 1.5 is refused rather than cut to 1.
TEST(SerialNumberingRecord, KeysAreOptionalAndChecked) {
  auto all = read_serial_numbering(json::Json::parse(R"({"start":-3,"step":2,"width":4})"));
  ASSERT_TRUE(all.ok()) << all.error();
  EXPECT_EQ(all->start, -3);
  EXPECT_EQ(all->step, 2);
  EXPECT_EQ(all->width, 4u);
  auto none = read_serial_numbering(json::Json::parse("{}"));
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none->start, 1);
  EXPECT_EQ(none->step, 1);
  EXPECT_EQ(read_serial_numbering(json::Json::parse(R"({"start":1.5})")).error(),
            "invalid type: floating point `1.5`, expected i64");
  EXPECT_EQ(read_serial_numbering(json::Json::parse(R"({"width":1000000})")).error(),
            "invalid value: integer `1000000`, expected a width of at most 32");
}

struct QuantityCase {
  const char* cell;
  std::optional<std::uint32_t> copies;
  const char* error;
};

// Spaces around the number are ignored but not inside it: " 12 " reads as 12 and "1 2" fails. The
// result has 32 bits, so 4294967295 passes and one more is "too large", an error of its own. A
// sign is refused even in "+2".
TEST(Quantity, BlankAndZeroMeanOneAnythingElseMustBeWhole) {
  const QuantityCase cases[] = {
      {"", 1, nullptr},
      {"   ", 1, nullptr},
      {"0", 1, nullptr},
      {"000", 1, nullptr},
      {"3", 3, nullptr},
      {" 12 ", 12, nullptr},
      {"4294967295", 4294967295u, nullptr},
      {"4294967296", std::nullopt, "the quantity \"4294967296\" is too large"},
      {"two", std::nullopt, "the quantity \"two\" is not a whole number"},
      {"2.5", std::nullopt, "the quantity \"2.5\" is not a whole number"},
      {"-1", std::nullopt, "the quantity \"-1\" is not a whole number"},
      {"+2", std::nullopt, "the quantity \"+2\" is not a whole number"},
      {"1 2", std::nullopt, "the quantity \"1 2\" is not a whole number"},
  };
  for (const auto& c : cases) {
    auto r = read_quantity(c.cell);
    if (c.error) {
      ASSERT_FALSE(r.ok()) << c.cell;
      EXPECT_EQ(r.error(), c.error);
    } else {
      ASSERT_TRUE(r.ok()) << c.cell << ": " << r.error();
      EXPECT_EQ(*r, *c.copies) << c.cell;
    }
  }
}

}  // namespace
}  // namespace tarvik::data
