/*
 * Builds the command that empties a printer's queue. The argument list wraps the command text,
 * which takes the printer name only as a quoted literal, so O'Brien goes in as 'O''Brien'.
 */
#include "platform/windows/powershell_quoting.h"

#include <fmt/format.h>

namespace tarvik::platform::windows_impl {

std::string powershell_single_quoted(std::string_view text) {
  // PowerShell ends a single-quoted literal at ' and at the typographic quotes
  // U+2018..U+201B alike; a doubled one stands for itself.
  std::string out = "'";
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\'') {
      out += "''";
      continue;
    }
    // In UTF-8 these quotes are the bytes E2 80 98 to E2 80 9B; a sequence cut off by the end of
    // the text is copied byte by byte.
    if (static_cast<unsigned char>(c) == 0xE2 && i + 2 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) == 0x80) {
      auto third = static_cast<unsigned char>(text[i + 2]);
      if (third >= 0x98 && third <= 0x9B) {
        std::string_view quote = text.substr(i, 3);
        out += quote;
        out += quote;
        // With the loop's own step this passes all three bytes.
        i += 2;
        continue;
      }
    }
    out.push_back(c);
  }
  out += "'";
  return out;
}

std::string powershell_clear_command(const std::string& printer_name) {
  return fmt::format("Get-PrintJob -PrinterName {} -ErrorAction SilentlyContinue | Remove-PrintJob",
                     powershell_single_quoted(printer_name));
}

std::vector<std::string> powershell_clear_argv(const std::string& printer_name) {
  return {"powershell", "-NoProfile", "-Command", powershell_clear_command(printer_name)};
}

}  // namespace tarvik::platform::windows_impl
