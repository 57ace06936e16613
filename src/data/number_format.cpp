/*
 * Writes a number the way a spreadsheet cell shows it under a format code. format_number picks the
 * section for the value's sign, cuts it into tokens and hands them to format_date when a date
 * letter is among them, otherwise to format_plain; "General" and "@" go to general_number.
 * is_date_format uses the same splitting, so it agrees with format_number on codes of one section.
 * The functions share no state, and each call parses its code anew.
 */
#include "data/number_format.h"

#include <cctype>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "util/civil_date.h"

namespace tarvik::data {

namespace {

constexpr const char* sheet_month_short[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* sheet_month_long[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
constexpr const char* sheet_day_short[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* sheet_day_long[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The sections of a code, split at ";" outside quotes and escapes.
std::vector<std::string_view> sections_of(std::string_view code) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    // Quotes are handled before backslashes, so a backslash inside quotes is an ordinary
    // character.
    if (code[i] == '"') quoted = !quoted;
    if (quoted) continue;
    if (code[i] == '\\') {
      ++i;
      continue;
    }
    if (code[i] == ';') {
      out.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  // The rest after the last ";" is added even when empty, so there is always a section 0 for the
  // callers to read.
  out.push_back(code.substr(start));
  return out;
}

// One piece of a section: a literal text, or a run of format letters.
struct Token {
  bool literal;
  std::string text;
};

// Brackets ([Red], [$€-407], [h]) and escapes resolved: colours and locales
// dropped, a currency's symbol kept, elapsed hours kept as "[h]".
std::vector<Token> tokens_of(std::string_view s) {
  std::vector<Token> out;
  auto literal = [&](std::string_view t) {
    // Adjoining literals merge into one token. Format characters stay one per token, and
    // format_date gathers their runs itself.
    if (!out.empty() && out.back().literal) {
      out.back().text.append(t);
    } else {
      out.push_back({true, std::string(t)});
    }
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      auto close = s.find('"', i + 1);
      if (close == std::string_view::npos) close = s.size();
      literal(s.substr(i + 1, close - i - 1));
      i = close;
    } else if (c == '\\') {
      if (i + 1 < s.size()) literal(s.substr(++i, 1));
    } else if (c == '_') {
      // "_" stands for a gap as wide as the next character, written here as one space; "_)" gives
      // " ". "*" fills with the next character and is dropped together with it.
      ++i;
      literal(" ");
    } else if (c == '*') {
      ++i;
    } else if (c == '[') {
      auto close = s.find(']', i);
      if (close == std::string_view::npos) close = s.size();
      std::string_view inside = s.substr(i + 1, close - i - 1);
      if (inside.starts_with('$')) {
        // The symbol ends at the "-" before the locale: "$€-407" gives "€", and "$-409" gives an
        // empty literal.
        literal(inside.substr(1, inside.find('-') == std::string_view::npos ? inside.size() - 1 : inside.find('-') - 1));
      } else if (!inside.empty() && (lower_ascii(inside[0]) == 'h' || lower_ascii(inside[0]) == 'm' || lower_ascii(inside[0]) == 's')) {
        out.push_back({false, "[" + std::string(inside) + "]"});
      }
      i = close;
    } else {
      out.push_back({false, std::string(1, c)});
    }
  }
  return out;
}

// One date letter outside literals is enough, so a quoted "days" after a number does not make it a
// date. Tokens that are not literal are never empty, so text[0] exists.
bool date_letters(const std::vector<Token>& tokens) {
  for (const auto& t : tokens) {
    if (t.literal) continue;
    char c = lower_ascii(t.text[0]);
    if (t.text[0] == '[' || c == 'y' || c == 'd' || c == 'h' || c == 's' || c == 'm') return true;
  }
  return false;
}

// `value` is a serial: whole days since the epoch, with the time of day as the fraction. Tokens
// must come from tokens_of, whose single-character pieces the run counting below relies on.
std::string format_date(double value, const std::vector<Token>& tokens, bool date1904) {
  // Rounded to the second, as the sheet shows it.
  long long seconds_total = std::llround(value * 86400.0);
  // Rounds down for negative serials, so that secs stays within 0 to 86399: -1 second is day -1
  // and second 86399.
  long long days = seconds_total >= 0 ? seconds_total / 86400 : (seconds_total - 86399) / 86400;
  long long secs = seconds_total - days * 86400;
  // Day 0 of the 1900 system is 1899-12-31 and it counts a 29 February 1900 that
  // never was (serial 60); from 1 March 1900 on, 1899-12-30 is day 0.
  int y = 0, m = 0, d = 0;
  long long epoch = date1904 ? -24107 : -25569;  // 1904-01-01, 1899-12-30 as days from 1970
  // Serial 59 is 28 February 1900 and 61 is 1 March; the extra day added below 60 makes up for the
  // day that never was.
  if (!date1904 && days < 61) {
    if (days == 60) {
      y = 1900, m = 2, d = 29;
    } else {
      civil_from_days(epoch + days + 1, y, m, d);
    }
  } else {
    civil_from_days(epoch + days, y, m, d);
  }
  // Sunday is 0, as in the name tables. Adding 7 before the last remainder keeps the index from
  // going negative for days before 1970.
  long long weekday = ((epoch + days) % 7 + 7 + 4) % 7;  // 1970-01-01 was a Thursday
  int hour = static_cast<int>(secs / 3600), minute = static_cast<int>(secs / 60 % 60), second = static_cast<int>(secs % 60);

  // The AM/PM mark usually follows the hours it changes, so the tokens are searched for it before
  // anything is written. The mark is spread over five tokens, or three for "A/P", hence the
  // joining.
  bool twelve = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].literal) continue;
    std::string rest;
    for (std::size_t k = i; k < tokens.size() && k < i + 5; ++k) rest += tokens[k].literal ? "" : tokens[k].text;
    std::string up;
    for (char c : rest) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (up.starts_with("AM/PM") || up.starts_with("A/P")) twelve = true;
  }

  std::string out;
  char last_time_letter = 0;  // h or s seen last, to tell minutes from months
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.literal) {
      out += t.text;
      continue;
    }
    if (t.text[0] == '[') {
      char c = lower_ascii(t.text[1]);
      std::size_t n = t.text.size() - 2;
      // Elapsed units count the whole value and do not wrap at a day: 1.5 under "[h]:mm" gives
      // 36:00. The letters between the brackets set the least width.
      long long v = c == 'h' ? seconds_total / 3600 : c == 'm' ? seconds_total / 60 : seconds_total;
      out += fmt::format("{:0{}}", v, n);
      last_time_letter = c == 'm' ? 'h' : c;
      continue;
    }
    char c = lower_ascii(t.text[0]);
    std::size_t n = 1;
    while (i + n < tokens.size() && !tokens[i + n].literal && lower_ascii(tokens[i + n].text[0]) == c) ++n;
    std::string run_up;
    // The \x01 stands in for a literal, so letters on both sides of one cannot join into an AM/PM
    // mark.
    for (std::size_t k = i; k < tokens.size() && k < i + 5; ++k) run_up += tokens[k].literal ? "\x01" : tokens[k].text;
    for (auto& ch : run_up) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (run_up.starts_with("AM/PM")) {
      out += hour < 12 ? "AM" : "PM";
      // Four here and one from the loop skip the five tokens of the mark.
      i += 4;
      continue;
    }
    if (run_up.starts_with("A/P")) {
      out += hour < 12 ? (t.text[0] == 'a' ? "a" : "A") : (t.text[0] == 'a' ? "p" : "P");
      i += 2;
      continue;
    }
    switch (c) {
      case 'y': out += n <= 2 ? fmt::format("{:02}", y % 100) : fmt::format("{:04}", y); break;
      case 'd':
        if (n == 1) out += std::to_string(d);
        else if (n == 2) out += fmt::format("{:02}", d);
        else if (n == 3) out += sheet_day_short[weekday];
        else out += sheet_day_long[weekday];
        break;
      case 'h': {
        // On the 12-hour clock both midnight and noon are 12, not 0.
        int h = twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
        out += n == 1 ? std::to_string(h) : fmt::format("{:02}", h);
        last_time_letter = 'h';
        break;
      }
      case 's':
        out += n == 1 ? std::to_string(second) : fmt::format("{:02}", second);
        last_time_letter = 's';
        break;
      case 'm': {
        // Minutes right after hours or right before seconds; months otherwise.
        bool minutes = n <= 2 && last_time_letter == 'h';
        if (n <= 2 && !minutes) {
          for (std::size_t k = i + n; k < tokens.size(); ++k) {
            if (tokens[k].literal) continue;
            char next = lower_ascii(tokens[k].text[0]);
            if (next == 's') minutes = true;
            // Separators (":", ".", "0" of tenths) lie between; any other letter ends the look.
            if (next >= 'a' && next <= 'z') break;
          }
        }
        if (minutes) {
          out += n == 1 ? std::to_string(minute) : fmt::format("{:02}", minute);
        } else if (n == 1) {
          out += std::to_string(m);
        } else if (n == 2) {
          out += fmt::format("{:02}", m);
        } else if (n == 3) {
          out += sheet_month_short[m - 1];
        } else if (n == 4) {
          out += sheet_month_long[m - 1];
        } else {
          out += sheet_month_long[m - 1][0];
        }
        // Only the first m run after the hours is minutes; a later one has to qualify anew.
        last_time_letter = 0;
        break;
      }
      case '0':
        // Tenths of a second after "ss": the sheet rounds them away here.
        out += std::string(n, '0');
        break;
      // Writes one character and resets n, so a run of equal characters is written one by one over
      // the next turns.
      default: out += t.text; n = 1; break;
    }
    i += n - 1;
  }
  return out;
}

// Works from the right and puts a comma after every third digit unless none is left: "123456"
// gives "123,456". Expects digits only, without sign or point.
std::string group_thousands(const std::string& digits) {
  std::string out;
  int count = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    out.insert(out.begin(), digits[i]);
    if (++count % 3 == 0 && i > 0) out.insert(out.begin(), ',');
  }
  return out;
}

// Scans the tokens for the shape of the number, writes the number as one string, then sets it
// between the text before the first placeholder and after the last. With "#,##0.00", 1234.5 has
// one required integer digit and two decimals: "1234.50" is grouped into "1,234.50".
std::string format_plain(double value, const std::vector<Token>& tokens) {
  // Where the digits go: the first and last placeholder, the decimal point.
  int first = -1, last = -1, point = -1;
  bool percent = false, thousands = false, exponent = false;
  int int_zeros = 0, frac_zeros = 0, frac_places = 0;
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    const Token& t = tokens[i];
    if (t.literal) {
      if (t.text.find('%') != std::string::npos) percent = true;
      continue;
    }
    char c = t.text[0];
    if (c == '%') percent = true;
    if (c == 'E' || c == 'e') exponent = true;
    // Zeros after the E belong to the exponent and must not count as decimals or move `last`.
    if (exponent) continue;
    if (c == '0' || c == '#' || c == '?') {
      if (first < 0) first = i;
      last = i;
      if (point < 0) {
        int_zeros += c == '0';
      } else {
        ++frac_places;
        frac_zeros += c == '0';
      }
    } else if (c == '.' && point < 0 && first >= 0) {
      point = i;
    } else if (c == '.' && point < 0) {
      point = i;
      // A code such as ".00" starts with its point, so the number takes its place from there: 0.5
      // gives ".50".
      first = i;
    } else if (c == ',' && first >= 0 && point < 0) {
      thousands = true;
    }
  }
  // No place for digits: the section's text stands alone, without the number. An empty section
  // gives an empty result, which is how "0;;" hides negative numbers and zeros.
  if (first < 0) {
    std::string out;
    for (const auto& t : tokens) out += t.text;
    return out;
  }
  // Scaled before rounding: 0.256 under "0%" becomes 25.6 and shows as 26%.
  if (percent) value *= 100;
  std::string number;
  if (exponent) {
    number = fmt::format("{:.{}E}", value, frac_places);
    auto e = number.find('E');
    int ex = std::stoi(number.substr(e + 1));
    number = number.substr(0, e) + fmt::format("E{}{:02}", ex < 0 ? '-' : '+', std::abs(ex));
  } else {
    // Rounded without the sign, which is added last, after padding and grouping. Decimals are
    // written to the full count first; zeros beyond the required ones are then cut, so 1.5 under
    // "0.0##" goes from "1.500" to "1.5".
    std::string fixed = fmt::format("{:.{}f}", std::fabs(value), frac_places);
    std::string int_part = fixed.substr(0, fixed.find('.'));
    std::string frac_part = frac_places ? fixed.substr(fixed.find('.') + 1) : "";
    while (static_cast<int>(frac_part.size()) > frac_zeros && frac_part.back() == '0') frac_part.pop_back();
    // "#" shows no lone zero before the point: 0.5 under "#.##" is ".5". Required zeros pad
    // instead, so 7 under "000" is "007".
    if (int_part == "0" && int_zeros == 0) int_part.clear();
    while (static_cast<int>(int_part.size()) < int_zeros) int_part.insert(int_part.begin(), '0');
    if (thousands) int_part = group_thousands(int_part);
    number = int_part;
    // "0." keeps its point; "#.##" drops it when no decimal is left to show.
    if (point >= 0 && (frac_places == 0 || !frac_part.empty())) number += "." + frac_part;
    // A negative number that rounds to zero loses its sign: -0.001 under "0.00" is "0.00", not
    // "-0.00".
    bool zero = std::fabs(value) < 0.5 * std::pow(10.0, -frac_places);
    if (value < 0 && !zero) number.insert(number.begin(), '-');
  }
  std::string out;
  for (int i = 0; i < first; ++i) {
    if (tokens[i].literal || tokens[i].text != ",") out += tokens[i].text;
  }
  out += number;
  for (int i = last + 1; i < static_cast<int>(tokens.size()); ++i) {
    const Token& t = tokens[i];
    // The tokens of "E+00" lie behind the last placeholder and are already part of `number`;
    // writing them would repeat the exponent.
    if (exponent && !t.literal) continue;
    if (!t.literal && (t.text == "," || t.text == ".")) continue;
    out += t.text;
  }
  return out;
}

}  // namespace

// Number 0 and others without an entry fall to "General", which format_number passes to
// general_number. The views point at string literals and stay valid.
std::string_view builtin_number_format(int id) {
  switch (id) {
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 14: return "yyyy-mm-dd";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "yyyy-mm-dd h:mm";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return "General";
  }
}

std::string general_number(double value) {
  if (std::isnan(value) || std::isinf(value)) return "#NUM!";
  // The bound keeps the cast within long long, and whole numbers below it are written without an
  // exponent.
  if (value == std::floor(value) && std::fabs(value) < 1e15) return fmt::format("{}", static_cast<long long>(value));
  // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 gives "0.3".
  std::string s = fmt::format("{:.15g}", value);
  return s;
}

// Judged by the first section alone. tokens_of drops "[Red]" first, so its "d" is not taken for a
// day.
bool is_date_format(std::string_view code) {
  auto sections = sections_of(code);
  return date_letters(tokens_of(sections[0]));
}

std::string format_number(double value, std::string_view code, bool date1904) {
  std::string lowered;
  for (char c : code) lowered += lower_ascii(c);
  if (code.empty() || lowered == "general" || code == "@") return general_number(value);
  auto sections = sections_of(code);
  std::string_view section = sections[0];
  bool negative_section = false;
  // With one section, negative numbers use it too and format_plain adds the minus. With two, zero
  // goes to the first.
  if (value < 0 && sections.size() >= 2) {
    section = sections[1];
    negative_section = true;
  } else if (value == 0 && sections.size() >= 3) {
    section = sections[2];
  }
  auto tokens = tokens_of(section);
  // Tested on the chosen section, and dates get the value with its sign.
  if (date_letters(tokens)) return format_date(value, tokens, date1904);
  // The negative section writes its own sign, if any.
  std::string lowered_section;
  for (char c : section) lowered_section += lower_ascii(c);
  if (lowered_section == "general") return general_number(negative_section ? -value : value);
  // The sign is removed so that it is not written twice: -5 under "#,##0 ;(#,##0)" gives "(5)",
  // not "(-5)".
  return format_plain(negative_section ? -value : value, tokens);
}

}  // namespace tarvik::data
