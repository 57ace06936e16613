#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvik::app {

// `tarvik-print virtual-printer [--port N] [--serial] [--out DIR] [--status BYTE]`:
// a TSPL printer on 127.0.0.1 (or on a pseudo-terminal) that writes every label
// it prints into DIR as a PNG file. Runs until stopped; exit 2 on a usage error,
// 1 when it cannot listen.
int run_virtual_printer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tarvik::app
