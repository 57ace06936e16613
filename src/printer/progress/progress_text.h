#pragma once

// How a run's progress reads on the command line's progress line.

#include <string>

#include "printer/progress/print_progress.h"

namespace tarvik::printer {

// "less than a minute left", "about 6 min left", "about 1 h left", "about 1 h 20 min left".
std::string time_left_text(double seconds);

// "340 of 1 000 labels · 12.5 labels/s · about 6 min left"; a single job counts
// bytes ("4 096 of 1 100 000 bytes · 960 bytes/s · ..."); the rate and time are
// left out until they are known.
std::string progress_line(const ProgressSnapshot& snapshot);

}  // namespace tarvik::printer
