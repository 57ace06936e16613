/*
 * Words a snapshot as one line of parts parted by dots, leaving out pace and time left while they
 * are unknown.
 */
#include "printer/progress/progress_text.h"

#include <cmath>

#include <fmt/format.h>

namespace tarvik::printer {

std::string time_left_text(double seconds) {
  if (seconds < 60) return "less than a minute left";
  // Rounded before the hours are split off, so 3599 s becomes 60 minutes and reads "about 1 h
  // left", not "about 60 min left".
  auto minutes = static_cast<long>(std::lround(seconds / 60));
  if (minutes < 60) return fmt::format("about {} min left", minutes);
  if (minutes % 60 == 0) return fmt::format("about {} h left", minutes / 60);
  return fmt::format("about {} h {} min left", minutes / 60, minutes % 60);
}

std::string progress_line(const ProgressSnapshot& s) {
  std::string line;
  double rate = s.bytes_per_second;
  if (s.labels_total) {
    line = fmt::format("{} of {} labels", grouped(*s.labels_sent), grouped(*s.labels_total));
    // Labels go at the pace of their bytes.
    if (rate > 0 && s.bytes_sent > 0) {
      // At 2000 bytes/s, with 40 labels sent in 8000 bytes, this gives 10.0 labels/s.
      double labels_per_second = rate * static_cast<double>(*s.labels_sent) / static_cast<double>(s.bytes_sent);
      line += fmt::format(" · {:.1f} labels/s", labels_per_second);
    }
  } else {
    line = fmt::format("{} of {} bytes", grouped(s.bytes_sent), grouped(s.bytes_total));
    if (rate > 0) line += fmt::format(" · {} bytes/s", grouped(static_cast<std::size_t>(rate)));
  }
  if (s.seconds_left) line += " · " + time_left_text(*s.seconds_left);
  return line;
}

}  // namespace tarvik::printer
