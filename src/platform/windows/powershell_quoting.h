#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvik::platform::windows_impl {

// The PowerShell text that removes every job of one printer. The name goes in a
// single-quoted literal; every character PowerShell accepts as a single quote
// (the ASCII one and U+2018..U+201B) is doubled so nothing can end the literal.
std::string powershell_single_quoted(std::string_view text);
std::string powershell_clear_command(const std::string& printer_name);
// Program and arguments: "powershell", "-NoProfile", "-Command", the text.
std::vector<std::string> powershell_clear_argv(const std::string& printer_name);

}  // namespace tarvik::platform::windows_impl
