#pragma once

#include <string>
#include <vector>

namespace tarvik::app {

// The process's arguments as UTF-8 words, argv[0] first (command_line.cpp; a
// Windows one in app/windows, which reads the UTF-16 command line, because argv
// there is in the ANSI code page, and puts standard input and output in binary
// mode so that JSON goes in and out byte for byte, lines ended by LF alone).
std::vector<std::string> command_line_words(int argc, char** argv);

}  // namespace tarvik::app
