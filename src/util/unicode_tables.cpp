#include <algorithm>
#include <iterator>

#include "util/unicode_data.h"

// GLib's own data, written out by scripts/tools/gen_unicode_tables.cpp: the
// mapping stays what it was under GLib, and a command-line print need not load it.

namespace tarvik::unicode_data {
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

constexpr char32_t kCombiningYpogegrammeni = 0x0345;
constexpr char32_t kCapitalIota = 0x0399;

}  // namespace

bool is_cased(char32_t c) { return in(kCased, c); }

bool has_case_ignorable_category(char32_t c) { return in(kCaseIgnorableCategory, c); }

char32_t simple_lower(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
  auto it = std::lower_bound(std::begin(kLower), std::end(kLower), c,
                             [](const Lower& l, char32_t v) { return l.from < v; });
  return it != std::end(kLower) && it->from == c ? it->to : c;
}

std::string upper_run(std::string_view valid_utf8) {
  std::string out;
  out.reserve(valid_utf8.size());
  std::size_t i = 0;
  while (i < valid_utf8.size()) {
    char32_t c = next_char(valid_utf8, i);
    if (c == kCombiningYpogegrammeni) {
      // As GLib does: the iota subscript becomes a capital iota after the marks that follow it.
      while (i < valid_utf8.size()) {
        std::size_t at = i;
        char32_t mark = next_char(valid_utf8, at);
        if (!in(kMark, mark)) break;
        append_utf8(out, mark);
        i = at;
      }
      append_utf8(out, kCapitalIota);
      continue;
    }
    auto it = std::lower_bound(std::begin(kUpper), std::end(kUpper), c,
                               [](const Upper& u, char32_t v) { return u.from < v; });
    if (it != std::end(kUpper) && it->from == c) out += it->to;
    else append_utf8(out, c);
  }
  return out;
}

}  // namespace tarvik::unicode_data
