#pragma once

#include <iosfwd>
#include <string>

#include "platform/platform.h"

namespace tarvik::app {

// `tarvik-print invoke COMMAND [ARGS_JSON|-]`: one command through the dispatcher.
// Exit 0 with the JSON result, 1 with the error text as a JSON string, 2 when the
// arguments are not a JSON object.
int run_invoke(const std::string& command, const std::string* args_text, std::istream& in, std::ostream& out,
               std::ostream& err, platform::Platform& platform);

}  // namespace tarvik::app
