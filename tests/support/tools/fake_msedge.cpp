// Stand-in for msedge.exe in the Windows window test. Appends its command line
// to the file named by TARVIK_FAKE_EDGE_LOG (one line per start, as UTF-8) and
// stays running until the file named by TARVIK_FAKE_EDGE_STOP exists, as the
// browser window would stay open until the user closes it.

#include <windows.h>

#include <string>

namespace {

std::wstring environment(const wchar_t* name) {
  wchar_t value[4096] = {};
  DWORD n = GetEnvironmentVariableW(name, value, 4096);
  return n && n < 4096 ? std::wstring(value, n) : std::wstring();
}

}  // namespace

int main() {
  std::wstring log = environment(L"TARVIK_FAKE_EDGE_LOG");
  std::wstring stop = environment(L"TARVIK_FAKE_EDGE_STOP");
  if (!log.empty()) {
    std::wstring line = GetCommandLineW();
    int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(), n, nullptr, nullptr);
    utf8 += "\n";
    HANDLE file = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
      CloseHandle(file);
    }
  }
  // At most ten minutes, so a test that fails half-way leaves nothing behind for long.
  for (int i = 0; i < 6000 && !stop.empty(); ++i) {
    if (GetFileAttributesW(stop.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    Sleep(100);
  }
  return 0;
}
