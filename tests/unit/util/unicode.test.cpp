/*
 * Runs tables of cases through the UTF-8 helpers: to_upper and to_lower, decode_utf8_lossy and
 * truncate_utf8. Each helper has a struct for its input and expected output, a PrintTo that makes
 * failures readable, and one parameterised test that the table feeds. A new case needs only a new
 * row.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "util/unicode.h"

namespace tarvik {
namespace {

struct CaseMapping {
  std::string input;
  std::string upper;
  std::string lower;
};

void PrintTo(const CaseMapping& c, std::ostream* os) { *os << c.input; }


class CaseMap : public ::testing::TestWithParam<CaseMapping> {};

// Both mappings start from the input, not from each other's result, since they do not undo one
// another: sharp s becomes SS, which would not turn back.
TEST_P(CaseMap, MapsFullUnicode) {
  const auto& c = GetParam();
  EXPECT_EQ(to_upper(c.input), c.upper);
  EXPECT_EQ(to_lower(c.input), c.lower);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaseMap,
    ::testing::Values(CaseMapping{"Code128 upc-a", "CODE128 UPC-A", "code128 upc-a"},
                      CaseMapping{"", "", ""},
                      CaseMapping{"stra\u00dfe", "STRASSE", "stra\u00dfe"},            // sharp s grows
                      CaseMapping{"\u0131tf", "ITF", "\u0131tf"},                      // dotless i
                      CaseMapping{"\u0130stanbul", "\u0130STANBUL", "i\u0307stanbul"},  // dotted capital I
                      CaseMapping{"\ufb01le", "FILE", "\ufb01le"},                     // ligature splits
                      CaseMapping{"\u01c5", "\u01c4", "\u01c6"},                       // title-case digraph
                      CaseMapping{"\u0391\u03a3\u0391 \u039f\u0394\u039f\u03a3", "\u0391\u03a3\u0391 \u039f\u0394\u039f\u03a3",
                                  "\u03b1\u03c3\u03b1 \u03bf\u03b4\u03bf\u03c2"},  // final sigma
                      CaseMapping{"\u03a3", "\u03a3", "\u03c3"},                   // alone: not final
                      CaseMapping{"Zebra\u00ae ZD420 \u20ac", "ZEBRA\u00ae ZD420 \u20ac", "zebra\u00ae zd420 \u20ac"},
                      CaseMapping{std::string("a\0b", 3), std::string("A\0B", 3), std::string("a\0b", 3)},
                      CaseMapping{"bad \xff end", "BAD \ufffd END", "bad \ufffd end"}));

struct Decoding {
  std::string name;
  std::vector<uint8_t> bytes;
  std::string text;
};

void PrintTo(const Decoding& c, std::ostream* os) { *os << c.name; }


class Lossy : public ::testing::TestWithParam<Decoding> {};

// A sequence cut short counts as one part: E2 82 before b gives one replacement. In ED A0 80 the
// second byte may not follow the first, so no two bytes belong together and each gets its own.
TEST_P(Lossy, ReplacesEachIllFormedPartOnce) {
  EXPECT_EQ(decode_utf8_lossy(GetParam().bytes), GetParam().text);
}

// A std::string and not a literal, so that the rows below can join it to literals with +.
const std::string fffd = "\ufffd";

INSTANTIATE_TEST_SUITE_P(
    Cases, Lossy,
    ::testing::Values(
        Decoding{"ascii", {'C', 'O', 'M', '5'}, "COM5"},
        Decoding{"empty", {}, ""},
        Decoding{"valid_multibyte", {0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x8F, 0xB7}, "\u00e9\u20ac\U0001F3F7"},
        Decoding{"nul_kept", {'a', 0x00, 'b'}, std::string("a\0b", 3)},
        Decoding{"lone_continuation", {'a', 0x80, 'b'}, "a" + fffd + "b"},
        Decoding{"truncated_sequence_is_one_replacement", {'a', 0xE2, 0x82, 'b'}, "a" + fffd + "b"},
        Decoding{"truncated_at_end", {'a', 0xF0, 0x9F, 0x8F}, "a" + fffd},
        Decoding{"invalid_lead_bytes", {0xC0, 0xAF, 0xFF}, fffd + fffd + fffd},
        Decoding{"surrogate_is_three_replacements", {0xED, 0xA0, 0x80}, fffd + fffd + fffd},
        Decoding{"beyond_unicode", {0xF4, 0x90, 0x80, 0x80}, fffd + fffd + fffd + fffd},
        Decoding{"overlong_three_byte", {0xE0, 0x80, 0x80}, fffd + fffd + fffd},
        Decoding{"latin1_name", {'C', 'a', 'f', 0xE9, ' ', 'P'}, "Caf" + fffd + " P"}),
    [](const auto& info) { return info.param.name; });

struct Cut {
  std::string text;
  // Counted in bytes, not characters.
  size_t max;
  std::string expected;
};

void PrintTo(const Cut& c, std::ostream* os) { *os << c.text << " cut to " << c.max; }


class Truncate : public ::testing::TestWithParam<Cut> {};

// A character that does not fit whole is dropped: a and é take 1 + 2 bytes, so a limit of 2 leaves
// only a. The result can be empty, as for the three bytes of the euro sign with a limit of 2.
TEST_P(Truncate, CutsOnACharacterBoundary) {
  EXPECT_EQ(truncate_utf8(GetParam().text, GetParam().max), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Truncate,
                         ::testing::Values(Cut{"abc", 5, "abc"}, Cut{"abc", 3, "abc"}, Cut{"abc", 2, "ab"},
                                           Cut{"abc", 0, ""}, Cut{"a\u00e9", 2, "a"}, Cut{"a\u00e9", 3, "a\u00e9"},
                                           Cut{"a\u20ac", 3, "a"}, Cut{"a\u20ac", 2, "a"}, Cut{"\u20ac", 2, ""},
                                           Cut{"\U0001F3F7x", 4, "\U0001F3F7"}, Cut{"\U0001F3F7x", 3, ""}));

}  // namespace
}  // namespace tarvik
