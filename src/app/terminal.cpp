/*
 * Asks the system about standard error; a pipe or file gives false.
 */
#include "app/terminal.h"

#include <unistd.h>

namespace tarvik::app {

bool stderr_is_terminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace tarvik::app
