#pragma once

namespace tarvik::app {

// Whether standard error is a terminal a person watches (terminal.cpp; a
// Windows one in app/windows).
bool stderr_is_terminal();

}  // namespace tarvik::app
