#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace tarvik::app {

// TARVIK_SELF_CHECK=<file>: once the page has loaded, the file's text runs in
// the page as the body of an async function; its result is printed as
// "self-check: <JSON>" (or "self-check failed: <error>"), a snapshot of the
// web view is written to TARVIK_SELF_CHECK_SNAPSHOT (a PNG path) when set, and
// `done` is called with the exit code. This is how the window is tested.
bool self_check_requested();
void run_self_check(WebKitWebView* view, std::function<void(int exit_code)> done);

}  // namespace tarvik::app
