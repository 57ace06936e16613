#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <atomic>
#include <iostream>
#include <memory>
#include <thread>

#include "app/bridge/opener.h"
#include "app/instance/instance_desk.h"
#include "app/instance/studio_start.h"
#include "app/serve/browser_mode.h"
#include "app/serve/label_inbox.h"
#include "app/window_loader.h"
#include "platform/windows/windows_platform.h"

// The studio window on Windows: browser mode on loopback, shown in an app-style
// window of Microsoft Edge (no tabs, no address bar) with its own profile, so
// the studio's local storage lives apart from the user's browsing. The process
// ends when that window's browser process ends. A later start hands its label
// file over and brings that window to the front. A native web-view window can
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

struct WindowSearch {
  DWORD process;
  HWND found = nullptr;
};

BOOL CALLBACK find_top_window(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
  search->found = window;
  return FALSE;
}

// The later start that asked has let us take the foreground (instance_pipe.cpp).
// Asynchronous, so a browser that hangs cannot hold up the answer.
void bring_to_front(DWORD process) {
  if (process == 0) return;  // not started yet, or the default browser: nothing of ours to raise
  WindowSearch search{process};
  EnumWindows(find_top_window, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return;
  if (IsIconic(search.found)) ShowWindowAsync(search.found, SW_RESTORE);
  SetForegroundWindow(search.found);
}

}  // namespace

int open_studio_window(platform::Platform& platform, const std::vector<std::string>& files) {
  auto begun = begin_studio_window(files, std::cout, std::cerr);
  if (auto* code = std::get_if<int>(&begun)) return *code;
  auto& start = std::get<StudioStart>(begun);

  LabelInbox inbox;
  if (start.label) inbox.put(std::move(*start.label));
  std::atomic<DWORD> edge_process{0};
  std::unique_ptr<InstanceDesk> desk;  // declared after what it uses: it stops first
  if (start.instance) {
    desk = std::make_unique<InstanceDesk>(std::move(start.instance), [&](const std::string& request) -> std::string {
      auto handover = read_handover(request);
      if (!handover) return handover_refused;
      if (handover->label) inbox.put(std::move(*handover->label));
      bring_to_front(edge_process);
      return handover_done;
    });
  }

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
        edge_process = info.dwProcessId;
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

  int code = run_browser_mode(options, platform, std::cout, std::cerr, open_window, &inbox);
  if (code == 0 && !window_open) return 1;
  return code;
}

}  // namespace tarvik::app
