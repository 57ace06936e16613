// Stand-in for msedge.exe in the Windows window test. Appends its command line
// to the file named by TARVIK_FAKE_EDGE_LOG (one line per start, as UTF-8) and
// stays running until the file named by TARVIK_FAKE_EDGE_STOP exists, as the
// browser window would stay open until the user closes it.
//
// Where Wine has a display it also opens a window, minimises it as a user
// would, and logs "window in front" / "window not in front" whenever that
// changes, so the test can see the studio bring it back.

#include <windows.h>

#include <string>

namespace {

std::wstring environment(const wchar_t* name) {
  wchar_t value[4096] = {};
  DWORD n = GetEnvironmentVariableW(name, value, 4096);
  return n && n < 4096 ? std::wstring(value, n) : std::wstring();
}

std::wstring log_path;
std::wstring stop_path;
HWND window = nullptr;
int checks = 0;
int in_front = -1;

void log_line(const std::wstring& line) {
  if (log_path.empty()) return;
  int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(), n, nullptr, nullptr);
  utf8 += "\n";
  HANDLE file = CreateFileW(log_path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(file);
  }
}

// At most ten minutes, so a test that fails half-way leaves nothing behind for long.
bool time_to_stop() {
  return stop_path.empty() || ++checks > 6000 || GetFileAttributesW(stop_path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void CALLBACK on_timer(HWND, UINT, UINT_PTR, DWORD) {
  if (time_to_stop()) {
    PostQuitMessage(0);
    return;
  }
  int now = !IsIconic(window) && GetForegroundWindow() == window;
  if (now != in_front) log_line(now ? L"window in front" : L"window not in front");
  in_front = now;
}

}  // namespace

int main() {
  log_path = environment(L"TARVIK_FAKE_EDGE_LOG");
  stop_path = environment(L"TARVIK_FAKE_EDGE_STOP");
  log_line(GetCommandLineW());

  window = CreateWindowExW(0, L"STATIC", L"Tarvik Print", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                           nullptr, nullptr, nullptr);
  if (!window) {
    while (!time_to_stop()) Sleep(100);
    return 0;
  }
  ShowWindow(window, SW_MINIMIZE);
  SetTimer(nullptr, 0, 100, on_timer);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
