#pragma once

// Fields that fill themselves from the clock: "{{date}}" (2026-12-19),
// "{{date:FORMAT}}", "{{date+3d:FORMAT}}" / "{{date-1m}}" (units d, w, m, y;
// months and years keep the day, clamped to the month's last day) and
// "{{time}}" (14:05), "{{time:FORMAT}}". FORMAT tokens: YYYY YY MM M DD D MMM
// HH H mm ss; anything else is literal. The time is read once per print, so
// every label of a run carries the same date.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik::data {

struct LocalTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const LocalTime&) const = default;
};

// The clock in the user's time zone.
LocalTime local_now();
using Clock = std::function<LocalTime()>;

struct DateField {
  enum class Kind { date, time };
  Kind kind = Kind::date;
  int offset = 0;   // in units, negative into the past
  char unit = 'd';  // d, w, m or y
  std::string format;
};

// The field a placeholder name stands for, or nullopt when the name is not one.
std::optional<DateField> parse_date_field(std::string_view name);

// `now` moved by the field's offset.
LocalTime shifted(const LocalTime& now, int offset, char unit);

std::string format_time(const LocalTime& t, std::string_view format);
std::string date_field_text(const DateField& field, const LocalTime& now);

}  // namespace tarvik::data
