#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <iostream>
#include <thread>

#include "app/bridge/opener.h"
#include "app/serve/browser_mode.h"
#include "app/window_loader.h"
#include "platform/windows/windows_platform.h"

// The studio window on Windows: browser mode on loopback, shown in an app-style
// window of Microsoft Edge (no tabs, no address bar) with its own profile, so
// the studio's local storage lives apart from the user's browsing. The process
// ends when that window's browser process ends. A native web-view window can
// replace this file without touching anything else.

namespace tarvik::app {

namespace {

using platform::windows_impl::narrow;
using platform::windows_impl::system_error_text;
using platform::windows_impl::widen;

bool is_file(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring environment(const wchar_t* name) {
  DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

std::wstring registry_default(HKEY root, const wchar_t* path) {
  wchar_t value[MAX_PATH * 2] = {};
  DWORD size = sizeof value - sizeof(wchar_t);
  if (RegGetValueW(root, path, nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return {};
  return value;
}

// Where Edge registers itself for the shell ("App Paths"), then its usual folders.
std::wstring find_edge() {
  constexpr const wchar_t* app_path = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    std::wstring path = registry_default(root, app_path);
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
    if (!path.empty() && is_file(path)) return path;
  }
  for (const wchar_t* variable : {L"ProgramFiles(x86)", L"ProgramFiles", L"LOCALAPPDATA"}) {
    std::wstring base = environment(variable);
    if (base.empty()) continue;
    std::wstring path = base + L"\\Microsoft\\Edge\\Application\\msedge.exe";
    if (is_file(path)) return path;
  }
  return {};
}

// %LOCALAPPDATA%\Tarvik Print\Edge profile: the window's own profile and local storage.
Result<std::wstring> profile_dir() {
  wchar_t* local = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local)))
    return fail("cannot find the local application data folder");
  std::wstring base = local;
  CoTaskMemFree(local);
  std::wstring app = base + L"\\Tarvik Print";
  std::wstring profile = app + L"\\Edge profile";
  for (const auto& dir : {app, profile}) {
    if (!CreateDirectoryW(dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return fail("cannot create " + narrow(dir) + ": " + system_error_text(GetLastError()));
  }
  return profile;
}

// A console that was made for this process alone (started from the Start menu)
// is hidden while the window is open; one shared with a shell stays as it is.
void hide_own_console() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) == 1) ShowWindow(GetConsoleWindow(), SW_HIDE);
}

}  // namespace

// Label files named on the command line are not handed to the page here yet.
int open_studio_window(platform::Platform& platform, const std::vector<std::string>&) {
  std::wstring edge = find_edge();
  auto profile = profile_dir();
  ServeOptions options;  // the fixed port: the window's local storage is kept per address
  bool window_open = false;

  OnListening open_window = [&](const std::string& address, std::function<void()> stop) {
    if (!edge.empty() && profile) {
      std::vector<std::string> argv = {narrow(edge), "--app=" + address, "--user-data-dir=" + narrow(*profile),
                                       "--no-first-run", "--no-default-browser-check"};
      std::wstring line = platform::windows_impl::command_line(argv);
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      PROCESS_INFORMATION info{};
      if (CreateProcessW(edge.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        CloseHandle(info.hThread);
        window_open = true;
        hide_own_console();
        std::thread([process = info.hProcess, stop = std::move(stop)] {
          WaitForSingleObject(process, INFINITE);
          CloseHandle(process);
          stop();
        }).detach();
        return;
      }
      std::cerr << "tarvik-print: cannot start Microsoft Edge (" << system_error_text(GetLastError())
                << "); opening the default browser instead.\n";
    } else if (!profile) {
      std::cerr << "tarvik-print: " << profile.error() << "; opening the default browser instead.\n";
    }
    if (auto opened = launch_default_handler(address); !opened) {
      std::cerr << "tarvik-print: " << opened.error() << "\n";
      stop();
      return;
    }
    window_open = true;
    std::cout << "Close this window to stop Tarvik Print." << std::endl;
  };

  int code = run_browser_mode(options, platform, std::cout, std::cerr, open_window);
  if (code == 0 && !window_open) return 1;
  return code;
}

}  // namespace tarvik::app
