#pragma once

// Numbers of a spreadsheet cell written as the sheet shows them, from the
// cell's number format code: "0.00" gives "0.50", "yyyy-mm-dd" "2026-12-24",
// "#,##0" "1,234", "0%" "50%". Dates are day counts from 1899-12-30 (or from
// 1904-01-01 in workbooks that say so), times the fraction of a day.

#include <string>
#include <string_view>

namespace tarvik::data {

// The code of a built-in format number of .xlsx files; "General" for unknown ones.
// Formats that follow the user's locale there (14, 22) are written in ISO order.
std::string_view builtin_number_format(int id);

bool is_date_format(std::string_view code);

std::string format_number(double value, std::string_view code, bool date1904 = false);

// A number as "General" shows it: integers whole, fractions to 15 significant digits.
std::string general_number(double value);

}  // namespace tarvik::data
