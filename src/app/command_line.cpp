/*
 * Copies argv into strings as it stands, without converting the encoding.
 */
#include "app/command_line.h"

namespace tarvik::app {

std::vector<std::string> command_line_words(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace tarvik::app
