#pragma once

#include <string>

namespace tarvik::app {

// The address of `symbol` in the module `file_name` beside the executable, which
// stays loaded until exit; nullptr with `error` set (dlerror's text) when it
// cannot be loaded.
void* app_module_entry(const std::string& file_name, const char* symbol, std::string& error);

}  // namespace tarvik::app
