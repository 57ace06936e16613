// Case is mapped with tables written from GLib's data; they must still be this
// machine's GLib data (regenerate with scripts/tools/gen_unicode_tables.cpp
// otherwise), and the mapping built on them must give what GLib gives.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "util/unicode.h"

namespace tarvik {
namespace {

struct Range {
  char32_t first, last;
};
struct Lower {
  char32_t from, to;
};
struct Upper {
  char32_t from;
  const char* to;
};

#include "util/generated/unicode_tables.inc"

template <std::size_t N>
bool in(const Range (&table)[N], char32_t c) {
  auto it = std::upper_bound(std::begin(table), std::end(table), c,
                             [](char32_t v, const Range& r) { return v < r.first; });
  return it != std::begin(table) && c <= std::prev(it)->last;
}

bool valid(gunichar c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

std::string glib_upper(const std::string& text) {
  gchar* up = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
  std::string out = up;
  g_free(up);
  return out;
}

TEST(UnicodeTables, AreThisMachinesGlibData) {
  std::size_t lower_at = 0, upper_at = 0;
  int mismatches = 0;
  for (gunichar c = 0; c <= 0x10FFFF && mismatches < 5; ++c) {
    if (!valid(c)) continue;
    bool cased = g_unichar_isupper(c) || g_unichar_islower(c) || g_unichar_istitle(c);
    auto type = g_unichar_type(c);
    bool ignorable = type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_ENCLOSING_MARK ||
                     type == G_UNICODE_FORMAT || type == G_UNICODE_MODIFIER_LETTER ||
                     type == G_UNICODE_MODIFIER_SYMBOL;
    bool mark = type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_SPACING_MARK ||
                type == G_UNICODE_ENCLOSING_MARK;
    if (in(kCased, c) != cased || in(kCaseIgnorableCategory, c) != ignorable || in(kMark, c) != mark) {
      ADD_FAILURE() << "categories differ at U+" << std::hex << c;
      ++mismatches;
    }
    if (c < 0x80) continue;
    gunichar lower = g_unichar_tolower(c);
    if (lower != c) {
      if (lower_at >= std::size(kLower) || kLower[lower_at].from != c || kLower[lower_at].to != lower) {
        ADD_FAILURE() << "lower mapping differs at U+" << std::hex << c;
        ++mismatches;
      } else {
        ++lower_at;
      }
    }
    char in_text[8] = {};
    g_unichar_to_utf8(c, in_text);
    std::string upper = glib_upper(in_text);
    if (upper != in_text) {
      if (upper_at >= std::size(kUpper) || kUpper[upper_at].from != c || upper != kUpper[upper_at].to) {
        ADD_FAILURE() << "upper mapping differs at U+" << std::hex << c;
        ++mismatches;
      } else {
        ++upper_at;
      }
    }
  }
  EXPECT_EQ(lower_at, std::size(kLower));
  EXPECT_EQ(upper_at, std::size(kUpper));
}

// Upper-casing that depends on the neighbours: the iota subscript moves behind
// the marks that follow it, in the tables' mapping as in GLib's.
TEST(UnicodeTables, UpperCasingOfRunsIsGlibs) {
  const char* const texts[] = {
      "\u1F00\u0345",                   // alpha with psili, iota subscript
      "\u03B1\u0345\u0301\u0308x",      // subscript before two marks
      "\u0345\u0345\u0301",             // subscript followed by a subscript (a mark)
      "\u0345",                         // alone, at the end
      "\u03B1\u0345\u0903\u20DD\u00E9", // spacing and enclosing marks follow
      "stra\u00DFe \uFB03 \u0149 \u01F0 \u1E96",  // one character becoming several
      "\u01C5\u01C8\u01CB\u01F2",        // title-case digraphs
      "\U00010428\U0001E922 \u2C65",    // outside the first plane; upper longer in bytes
  };
  for (const char* text : texts) {
    EXPECT_EQ(to_upper(text), glib_upper(text)) << text;
  }
}

}  // namespace
}  // namespace tarvik
