/*
 * Converts GS1 element strings between the form people type and the run-together form a symbol
 * carries. One table, rule_of, describes the data of each known AI as one to three parts; read_gs1
 * splits the typed text at its parentheses and passes each piece to check_field, which walks those
 * parts and words the first fault. gs1_data joins the fields it is handed without checking them,
 * so it relies on read_gs1 having done so. element_string_of goes the other way, using the same
 * table to find where a field stops, and leaves the data itself untested.
 */
#include "label/gs1.h"

#include <algorithm>
#include <array>
#include <optional>

#include <fmt/format.h>

namespace tarvik::label {

namespace {

enum class Chars { digits, cset82 };

// Dates as GS1 writes them; `yymmd0` also takes day 00 (the whole month).
enum class Date { none, yymmdd, yymmd0, yymmddhh, yymmddhhmm };

// One part of an AI's data, in the order the data holds them.
struct Part {
  Chars chars;
  // Both ends are included. Equal min and max mark a fixed part, which is how check_field knows
  // where to cut; min 0 lets a trailing part be left out.
  int min;
  int max;
  bool check_digit = false;  // the part's last digit is its GS1 check digit
  Date date = Date::none;
};

// Slots past part_count are empty filler, and the loops over a rule stop before them.
struct AiRule {
  std::array<Part, 3> parts{};
  int part_count = 1;
};

constexpr Part n(int length) { return {Chars::digits, length, length}; }
constexpr Part n_upto(int max, int min = 1) { return {Chars::digits, min, max}; }
constexpr Part x_upto(int max, int min = 1) { return {Chars::cset82, min, max}; }
constexpr Part n_check(int length) { return {Chars::digits, length, length, true}; }
constexpr Part date(Date kind, int length) { return {Chars::digits, length, length, false, kind}; }

// For example, two(n_check(13), x_upto(17, 0)) is 13 digits ending in a check digit, then up to 17
// characters that may be missing.
constexpr AiRule one(Part a) { return {{a, {}, {}}, 1}; }
constexpr AiRule two(Part a, Part b) { return {{a, b, {}}, 2}; }
constexpr AiRule three(Part a, Part b, Part c) { return {{a, b, c}, 3}; }

bool digits_only(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Tests nothing itself: the caller must pass at least two characters already known to be digits.
int number(std::string_view two_digits) { return (two_digits[0] - '0') * 10 + (two_digits[1] - '0'); }

// The rule of an AI the studio knows, by its digits.
std::optional<AiRule> rule_of(std::string_view ai) {
  // Has to come first, because number() and the arithmetic on ai[2] and ai[3] below mean nothing
  // for letters.
  if (!digits_only(ai)) return std::nullopt;
  if (ai.size() == 2) {
    switch (number(ai)) {
      case 0: return one(n_check(18));
      case 1:
      case 2: return one(n_check(14));
      case 10:
      case 21:
      case 22: return one(x_upto(20));
      case 11:
      case 12:
      case 13:
      case 15:
      case 16:
      case 17: return one(date(Date::yymmd0, 6));
      case 20: return one(n(2));
      case 30:
      case 37: return one(n_upto(8));
      case 90: return one(x_upto(30));
      default: break;
    }
    // Comparing as text gives numeric order here because both sides have the same number of
    // digits.
    if (ai >= "91" && ai <= "99") return one(x_upto(90));
    return std::nullopt;
  }
  if (ai.size() == 3) {
    if (ai == "240" || ai == "241" || ai == "250" || ai == "251" || ai == "400" || ai == "401" || ai == "403")
      return one(x_upto(30));
    if (ai == "253") return two(n_check(13), x_upto(17, 0));
    if (ai == "254" || ai == "420") return one(x_upto(20));
    if (ai == "402") return one(n_check(17));
    if (ai >= "410" && ai <= "417") return one(n_check(13));
    if (ai == "421") return two(n(3), x_upto(9));
    if (ai == "422") return one(n(3));
    return std::nullopt;
  }
  if (ai.size() != 4) return std::nullopt;
  // The first three digits choose the rule and the fourth is tested apart: 3102 gives head 310 and
  // decimals 2 and takes six digits, while 3106 gives decimals 6 and counts as unknown.
  const int head = number(ai.substr(0, 2)) * 10 + (ai[2] - '0');
  const int decimals = ai[3] - '0';
  // Measures: six digits, the AI's last digit places the decimal point.
  const bool measure = (head >= 310 && head <= 316) || (head >= 320 && head <= 329) ||
                       (head >= 330 && head <= 337) || (head >= 340 && head <= 349) ||
                       (head >= 350 && head <= 357) || (head >= 360 && head <= 369);
  if (measure) return decimals <= 5 ? std::optional(one(n(6))) : std::nullopt;
  if (head == 390 || head == 392) return one(n_upto(15));
  if (head == 391 || head == 393) return two(n(3), n_upto(15));
  if (head == 394) return decimals <= 3 ? std::optional(one(n(4))) : std::nullopt;
  if (head == 395) return decimals <= 5 ? std::optional(one(n(6))) : std::nullopt;
  if (ai == "7003") return one(date(Date::yymmddhhmm, 10));
  if (ai == "8003") return three(n(1), n_check(13), x_upto(16, 0));
  if (ai == "8004") return one(x_upto(30));
  if (ai == "8005") return one(n(6));
  if (ai == "8008") return two(date(Date::yymmddhh, 8), n_upto(4, 0));
  if (ai == "8020") return one(x_upto(25));
  return std::nullopt;
}

// AIs whose first two digits fix their length; every other field ends with a separator.
bool predefined_length(std::string_view ai) {
  // The list goes by prefix, not by rule: (422) takes exactly three digits yet still needs a
  // separator, as 42 is not here. A rule added under a listed prefix must have fixed parts
  // throughout, because element_string_of adds up their max to find the field's end.
  constexpr std::string_view kPrefixes[] = {"00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
                                            "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41"};
  return std::find(std::begin(kPrefixes), std::end(kPrefixes), ai.substr(0, 2)) != std::end(kPrefixes);
}

// GS1's character set 82.
bool in_cset82(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // Both parentheses belong to the set, but read_gs1 takes a '(' after the AI as the start of the
  // next field, so typed data can hold ')' and not '('.
  return std::string_view("!\"%&'()*+,-./:;<=>?_").find(c) != std::string_view::npos;
}

// The character at the start of `s` as typed, whole even when it takes several bytes.
std::string_view first_character(std::string_view s) {
  auto lead = static_cast<unsigned char>(s.front());
  // The lead byte of a UTF-8 sequence tells its length. A stray continuation byte counts as one,
  // so the caller's loop still moves forward, and the min below covers a sequence cut off by the
  // end of the text. The view must not be empty.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return s.substr(0, std::min(length, s.size()));
}

std::string describe(const Part& part) {
  const char* unit = part.chars == Chars::digits ? "digits" : "characters";
  if (part.min == part.max) return fmt::format("{} {}", part.max, part.max == 1 ? "digit" : unit);
  if (part.min == 0) return fmt::format("up to {} {}", part.max, unit);
  return fmt::format("{} to {} {}", part.min, part.max, unit);
}

std::string describe(const AiRule& rule) {
  std::string text = describe(rule.parts[0]);
  // The rule of (8003) reads "1 digit, 13 digits and up to 16 characters".
  for (int i = 1; i < rule.part_count; ++i) text += (i + 1 == rule.part_count ? " and " : ", ") + describe(rule.parts[i]);
  return text;
}

// Two digits leave the century open; year 00 counts as a leap year, as 2000 was.
bool leap(int yy) { return yy % 4 == 0; }

// Expects exactly the digits its kind calls for, which check_field settles beforehand. 270229
// fails because 27 is not a multiple of 4, 280229 passes, and 270200 passes as yymmd0 but not as
// yymmdd.
bool valid_date(std::string_view d, Date kind) {
  const int mm = number(d.substr(2, 2));
  const int dd = number(d.substr(4, 2));
  if (mm < 1 || mm > 12) return false;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int days = mm == 2 && leap(number(d.substr(0, 2))) ? 29 : kDays[mm - 1];
  if (dd > days || (dd == 0 && kind != Date::yymmd0)) return false;
  if (kind == Date::yymmddhh || kind == Date::yymmddhhmm) {
    if (number(d.substr(6, 2)) > 23) return false;
  }
  if (kind == Date::yymmddhhmm && number(d.substr(8, 2)) > 59) return false;
  return true;
}

std::string_view date_form(Date kind) {
  switch (kind) {
    case Date::yymmddhh: return "a date and hour (YYMMDDhh)";
    case Date::yymmddhhmm: return "a date and time (YYMMDDhhmm)";
    default: return "a date (YYMMDD)";
  }
}

// Splits `data` into the rule's parts: fixed parts take their length, a
// variable part the rest (a variable part is always last).
Status check_field(std::string_view ai, std::string_view data, const AiRule& rule) {
  if (data.empty()) return fail(fmt::format("({}) has no data", ai));
  std::string_view rest = data;
  for (int i = 0; i < rule.part_count; ++i) {
    const Part& part = rule.parts[i];
    const bool last = i + 1 == rule.part_count;
    std::string_view piece;
    // A fixed part in last place takes all that is left instead of its own length, so surplus data
    // is noticed: 15 digits after (01) give "needs 14 digits, not 15".
    if (part.min == part.max && !last) {
      if (rest.size() < static_cast<std::size_t>(part.max)) return fail(fmt::format("({}) needs {}", ai, describe(rule)));
      piece = rest.substr(0, part.max);
    } else {
      piece = rest;
    }
    rest.remove_prefix(piece.size());
    // Characters are tested before the length. Whatever passes is one byte long, so the byte count
    // taken afterwards is also the character count the messages speak of.
    for (std::size_t k = 0; k < piece.size();) {
      std::string_view c = first_character(piece.substr(k));
      bool allowed = part.chars == Chars::digits ? (c[0] >= '0' && c[0] <= '9') : (c.size() == 1 && in_cset82(c[0]));
      if (!allowed) {
        // A character that GS1 data may hold elsewhere gets a message with the expected form; one
        // outside set 82, such as é, is refused outright.
        if (part.chars == Chars::digits && c.size() == 1 && in_cset82(c[0]))
          return fail(fmt::format("({}) takes {}, not \"{}\"", ai, rule.part_count == 1 ? "digits only" : describe(rule), c));
        return fail(fmt::format("({}) cannot hold \"{}\"", ai, c));
      }
      k += c.size();
    }
    const auto length = static_cast<int>(piece.size());
    if (length < part.min || length > part.max) {
      if (rule.part_count == 1) {
        if (part.min == part.max) return fail(fmt::format("({}) needs {}, not {}", ai, describe(part), length));
        return fail(fmt::format("({}) takes {}, not {}", ai, describe(part), length));
      }
      return fail(fmt::format("({}) needs {}", ai, describe(rule)));
    }
    // The length has passed by now, so piece is not empty and back() is the check digit. For
    // 09501101530004 under (01) the first 13 digits give 3, and the field is refused.
    if (part.check_digit) {
      char expected = gs1_check_digit(piece.substr(0, piece.size() - 1));
      if (piece.back() != expected)
        return fail(fmt::format("({}) check digit should be {}, not {}", ai, expected, piece.back()));
    }
    if (part.date != Date::none && !valid_date(piece, part.date))
      return fail(fmt::format("({}) {} is not {}", ai, piece, date_form(part.date)));
  }
  return ok();
}

}  // namespace

// Expects digits alone. For 0950110153000 the weighted sum is 47, and 10 - 7 gives 3. The outer %
// 10 turns the 10 that comes from a sum ending in 0 into 0.
char gs1_check_digit(std::string_view digits) {
  int sum = 0;
  int weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = 4 - weight;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

Result<std::vector<Gs1Field>> read_gs1(std::string_view text) {
  if (text.empty()) return fail("GS1 content is empty: start with an Application Identifier such as (01)");
  if (text.front() != '(')
    return fail("GS1 content starts with an Application Identifier in parentheses, such as (01)");
  std::vector<Gs1Field> fields;
  std::size_t at = 0;
  // On each pass text[at] is an opening parenthesis: the test above ensures it for the first, and
  // later `at` is a '(' found by the search below.
  while (at < text.size()) {
    const std::size_t close = text.find(')', at);
    if (close == std::string_view::npos) return fail(fmt::format("\"{}\" has no closing parenthesis", text.substr(at)));
    std::string_view ai = text.substr(at + 1, close - at - 1);
    if (ai.size() < 2 || ai.size() > 4 || !digits_only(ai))
      return fail(fmt::format("({}) is not an Application Identifier: they are 2 to 4 digits", ai));
    auto rule = rule_of(ai);
    if (!rule) return fail(fmt::format("({}) is not an Application Identifier the studio knows", ai));
    std::size_t next = text.find('(', close + 1);
    if (next == std::string_view::npos) next = text.size();
    std::string_view data = text.substr(close + 1, next - close - 1);
    auto checked = check_field(ai, data, *rule);
    if (!checked) return std::move(checked).take_error();
    fields.push_back({std::string(ai), std::string(data), !predefined_length(ai)});
    at = next;
  }
  return fields;
}

Result<std::string> element_string_of(std::string_view data, std::string_view separator) {
  std::string out;
  while (!data.empty()) {
    std::string_view ai;
    std::optional<AiRule> rule;
    // Trying the shortest AI first is unambiguous as long as no AI in rule_of begins with another
    // one. Adding one that does would cut the data in the wrong place.
    for (std::size_t length = 2; length <= 4 && length <= data.size() && !rule; ++length) {
      ai = data.substr(0, length);
      rule = rule_of(ai);
    }
    if (!rule) return fail(fmt::format("\"{}\" does not start with an Application Identifier", data.substr(0, 4)));
    data.remove_prefix(ai.size());
    std::size_t length = data.size();
    if (predefined_length(ai)) {
      // Adding up the fixed parts gives the field's length: 14 for 01, 6 for 17 or 3102.
      length = 0;
      for (int i = 0; i < rule->part_count; ++i) length += static_cast<std::size_t>(rule->parts[i].max);
    } else if (auto end = data.find(separator); end != std::string_view::npos) {
      length = end;
    }
    // Data that stops early gives a shorter field here, not an error.
    length = std::min(length, data.size());
    out += fmt::format("({}){}", ai, data.substr(0, length));
    data.remove_prefix(length);
    // A separator is dropped after a field of predefined length too; left in place, it would be
    // read as the start of the next AI.
    if (data.substr(0, separator.size()) == separator) data.remove_prefix(separator.size());
  }
  return out;
}

// (10)AB(17)270101 becomes 10AB, the separator, then 17270101. With (17) first no separator is
// written, since (10) then comes last.
std::string gs1_data(const std::vector<Gs1Field>& fields, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out += fields[i].ai;
    out += fields[i].data;
    if (fields[i].needs_separator && i + 1 < fields.size()) out += separator;
  }
  return out;
}

}  // namespace tarvik::label
