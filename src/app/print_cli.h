#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tarvik::app {

// `tarvik-print print LABEL.json [--data ROWS.csv] ... TARGET`: prints a label
// file, once or once per row of a CSV file. Exit 0 when printed, 1 when the
// label, the data or the printer fails, 2 for a wrong command line; the reason
// goes to `err`.
int run_print(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              platform::Platform& platform);

void print_print_help(std::ostream& out);

}  // namespace tarvik::app
