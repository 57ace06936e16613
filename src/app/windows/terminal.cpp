/*
 * Tells whether stderr goes to a console or other character device.
 */
#include "app/terminal.h"

#include <io.h>
#include <stdio.h>

namespace tarvik::app {

bool stderr_is_terminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace tarvik::app
