#include <windows.h>
#include <shellapi.h>

#include <fmt/format.h>

#include "app/bridge/opener.h"
#include "platform/windows/windows_platform.h"

namespace tarvik::app {

// The address goes to the shell as one value (the opener has checked its
// scheme); no command line is built from it.
Status launch_default_handler(const std::string& url) {
  using namespace platform::windows_impl;
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) return fail(fmt::format("Failed to open {}: {}", url, system_error_text(GetLastError())));
  return ok();
}

}  // namespace tarvik::app
