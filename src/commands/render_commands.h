#pragma once

#include "commands/dispatcher.h"

namespace tarvik::commands {

// The label exactly as `print_document` would print it, rendered from the same
// compiled job: {png (base64), width, height (dots), copies, diagnostics,
// missingCharacters, missingFonts, leftOut}.
CommandResult render_document(const Json& args, platform::Platform& platform);

}  // namespace tarvik::commands
