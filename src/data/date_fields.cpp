/*
 * Turns placeholder names such as "date+3d:DD.MM.YYYY" into text. parse_date_field splits the name
 * into kind, offset and format; date_field_text then moves the given time by the offset and writes
 * it with format_time. Only local_now reads the clock, and the other functions work on the time
 * they are handed, so one reading can serve many fields.
 */
#include "data/date_fields.h"

#include <charconv>
#include <ctime>

#include <fmt/format.h>

#include "util/civil_date.h"

namespace tarvik::data {

namespace {

// 2000 is a leap year, 1900 is not.
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, as it indexes the table.
int days_in_month(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a civil date, and back (Howard Hinnant's algorithms).
constexpr const char* month_names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

LocalTime local_now() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  // The two functions take their arguments in opposite order: the result first here, the time
  // first below.
  localtime_s(&tm, &now);
#else
  localtime_r(&now, &tm);
#endif
  // std::tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<DateField> parse_date_field(std::string_view name) {
  DateField field;
  if (name.starts_with("date")) {
    name.remove_prefix(4);
  } else if (name.starts_with("time")) {
    field.kind = DateField::Kind::time;
    name.remove_prefix(4);
  } else {
    return std::nullopt;
  }
  // Only dates take an offset; "time+1h" falls through to the test for ":" and is refused.
  if (field.kind == DateField::Kind::date && (name.starts_with('+') || name.starts_with('-'))) {
    bool minus = name.front() == '-';
    name.remove_prefix(1);
    int n = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // Refuses a sign without a number, a number too large for int, and a number without a unit, as
    // in "date+3". After this, name.front() has a character to read.
    if (ec != std::errc() || end == name.data() || end == name.data() + name.size()) return std::nullopt;
    name.remove_prefix(static_cast<std::size_t>(end - name.data()));
    char unit = name.front();
    if (unit != 'd' && unit != 'w' && unit != 'm' && unit != 'y') return std::nullopt;
    name.remove_prefix(1);
    // Beyond ten thousand years nothing is a date any more.
    if (n > 3660000) return std::nullopt;
    field.offset = minus ? -n : n;
    field.unit = unit;
  }
  if (name.empty()) {
    field.format = field.kind == DateField::Kind::date ? "YYYY-MM-DD" : "HH:mm";
    return field;
  }
  // Keeps longer names such as "dated" from passing as date fields.
  if (!name.starts_with(':')) return std::nullopt;
  field.format = std::string(name.substr(1));
  return field;
}

LocalTime shifted(const LocalTime& now, int offset, char unit) {
  LocalTime t = now;
  if (offset == 0) return t;
  if (unit == 'd' || unit == 'w') {
    // Whole calendar days are added and the time of day stays as it is; 2w is 14 days.
    long long days = days_from_civil(t.year, t.month, t.day) + static_cast<long long>(offset) * (unit == 'w' ? 7 : 1);
    civil_from_days(days, t.year, t.month, t.day);
    return t;
  }
  // Months counted from year 0, with January as 0. For 2026-01-31 plus 1m this is 24312 + 1 =
  // 24313, which gives year 2026, month 2, and the day is then clamped to 28.
  long long months = static_cast<long long>(t.year) * 12 + (t.month - 1) +
                     static_cast<long long>(offset) * (unit == 'y' ? 12 : 1);
  // Rounds down below zero too, so the month stays within 1 to 12: -1 gives year -1 and December.
  long long year = months >= 0 ? months / 12 : (months - 11) / 12;
  t.year = static_cast<int>(year);
  t.month = static_cast<int>(months - year * 12) + 1;
  // Needs the new year and month in place, since they decide the month's length.
  t.day = std::min(t.day, days_in_month(t.year, t.month));
  return t;
}

std::string format_time(const LocalTime& t, std::string_view format) {
  std::string out;
  std::size_t i = 0;
  auto at = [&](std::string_view token) { return format.substr(i).starts_with(token); };
  while (i < format.size()) {
    // Longer tokens are tested before their own beginnings; with "M" ahead of "MM", March would
    // come out as "33" and not "03".
    if (at("YYYY")) {
      out += fmt::format("{:04}", t.year), i += 4;
    } else if (at("MMM")) {
      out += month_names[t.month - 1], i += 3;
    } else if (at("YY")) {
      // Adding 100 keeps the two digits positive for years below zero.
      out += fmt::format("{:02}", ((t.year % 100) + 100) % 100), i += 2;
    } else if (at("MM")) {
      out += fmt::format("{:02}", t.month), i += 2;
    } else if (at("DD")) {
      out += fmt::format("{:02}", t.day), i += 2;
    } else if (at("HH")) {
      out += fmt::format("{:02}", t.hour), i += 2;
    } else if (at("mm")) {
      out += fmt::format("{:02}", t.minute), i += 2;
    } else if (at("ss")) {
      out += fmt::format("{:02}", t.second), i += 2;
    } else if (at("M")) {
      out += std::to_string(t.month), i += 1;
    } else if (at("D")) {
      out += std::to_string(t.day), i += 1;
    } else if (at("H")) {
      out += std::to_string(t.hour), i += 1;
    } else {
      out += format[i++];
    }
  }
  return out;
}

std::string date_field_text(const DateField& field, const LocalTime& now) {
  // A time field has offset 0, for which shifted returns `now` unchanged.
  return format_time(shifted(now, field.offset, field.unit), field.format);
}

}  // namespace tarvik::data
