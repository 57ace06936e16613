// The spooler's queue clearing on Windows: the printer's name inside one PowerShell literal.
#ifdef _WIN32

#include "platform/windows/powershell_quoting.h"

#include <gtest/gtest.h>

namespace tarvik::platform::windows_impl {
namespace {

TEST(PowerShellClearCommand, NameStaysInsideOneSingleQuotedLiteral) {
  struct Case {
    const char* name;
    const char* literal;
  };
  const Case cases[] = {
      {"Label", "'Label'"},
      {"", "''"},
      {"Anna's Zebra", "'Anna''s Zebra'"},
      {"'", "''''"},
      {"x'; Remove-Item C:\\ -Recurse; '", "'x''; Remove-Item C:\\ -Recurse; '''"},
      // Variables and subexpressions are not expanded in single quotes: left as they are.
      {"$(Stop-Computer) $env:USERNAME `n \"q\"", "'$(Stop-Computer) $env:USERNAME `n \"q\"'"},
      // PowerShell also ends a single-quoted literal at the typographic single quotes.
      {"Anna\u2019s", "'Anna\u2019\u2019s'"},
      {"\u2018a\u2019\u201A\u201B", "'\u2018\u2018a\u2019\u2019\u201A\u201A\u201B\u201B'"},
      // Other characters of the same lead bytes are not quotes.
      {"\u2013\u201C\u201D", "'\u2013\u201C\u201D'"},
      {"line\nbreak", "'line\nbreak'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(powershell_clear_command(c.name),
              std::string("Get-PrintJob -PrinterName ") + c.literal + " -ErrorAction SilentlyContinue | Remove-PrintJob")
        << c.name;
  }
}

TEST(PowerShellClearCommand, Argv) {
  EXPECT_EQ(powershell_clear_argv("O'Brien"),
            (std::vector<std::string>{
                "powershell", "-NoProfile", "-Command",
                "Get-PrintJob -PrinterName 'O''Brien' -ErrorAction SilentlyContinue | Remove-PrintJob"}));
}

}  // namespace
}  // namespace tarvik::platform::windows_impl

#endif  // _WIN32
