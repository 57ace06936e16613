#pragma once

#include <string_view>

#include "commands/dispatcher.h"

namespace tarvik::commands {

// The label exactly as `print_document` would print it, rendered from the same
// compiled job: {png (base64), width, height (dots), copies, diagnostics,
// missingCharacters, missingFonts, leftOut}.
CommandResult render_document(const Json& args, platform::Platform& platform);

// The dots an image element prints, unturned, black on white:
// {png (base64), width, height (dots)}, or why its picture cannot be printed.
CommandResult preview_image(const Json& args, platform::Platform& platform);

// Each element's printed dots on its own, in the document's order:
// {elements: [{id, left, top (dots from the element's position), width, height
// (the ink's, dots), png (base64, absent when nothing prints),
// missingCharacters, leftOut (absent unless the element is left off)}]}.
CommandResult render_elements(const Json& args, platform::Platform& platform);

// The drawing commands above: they touch no printer, port or file, so a bridge
// may run them apart from the ordered command thread, where a first start's
// probes would hold the canvas up for seconds.
bool is_drawing_command(std::string_view name);

}  // namespace tarvik::commands
