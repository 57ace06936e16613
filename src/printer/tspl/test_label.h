#pragma once

#include <string>

#include "printer/target.h"

namespace tarvik::tspl {

// The maker's web address, encoded in the test label's QR symbol.
inline constexpr const char* maker_web_address = "https://tarvik.com";

// The text naming the target on the test label, at most 24 bytes, cut on a
// character boundary.
std::string target_label(const printer::PrintTarget& target);

// The fixed 58 x 40 mm test label naming `target`.
std::string test_label_job(const printer::PrintTarget& target);

// "FORMFEED" CR LF: feeds one label so the printer can measure the gap.
inline constexpr const char* feed_job = "FORMFEED\r\n";

}  // namespace tarvik::tspl
