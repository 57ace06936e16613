/*
 * Keeps named files in one per-user folder and lists, reads, writes, removes and renames them
 * there. Each operation first asks location() for the folder, so a folder given to the constructor
 * replaces the default under roaming application data. Only write() creates missing levels of that
 * folder; list() takes a missing folder as empty, and remove() takes a missing file as already
 * done. Failed system calls become an error that names the path and carries the system's text.
 */
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "platform/windows/windows_platform.h"

namespace tarvik::platform::windows_impl {

namespace {

// The code is passed in rather than read here, so a caller can save GetLastError() before its
// cleanup calls change it.
Error failure(std::string_view what, const std::wstring& path, unsigned long code) {
  return fail(fmt::format("Cannot {} {}: {}", what, narrow(path), system_error_text(code)));
}

std::wstring default_data_folder() {
  wchar_t* roaming = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming))) return {};
  std::wstring base = roaming;
  CoTaskMemFree(roaming);
  return base + L"\\Tarvik Print\\data";
}

// Cuts at the last separator of either kind: "C:\a\b" gives "C:\a", "C:\a" gives "C:", and a bare
// "data" gives an empty string, which ends the recursion in make_folders().
std::wstring parent_of(const std::wstring& path) {
  auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring{} : path.substr(0, slash);
}

// Recurses up to the nearest folder that exists, then creates the levels on the way back. With
// only C:\a present, C:\a\b\c finds c and b missing, stops at a, then makes b before c. A plain
// file in the way is reported as ERROR_DIRECTORY.
Status make_folders(const std::wstring& folder) {
  DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ok();
    return failure("create folder", folder, ERROR_DIRECTORY);
  }
  std::wstring parent = parent_of(folder);
  // A drive root ("C:") is there or it is not; CreateDirectory says which.
  if (!parent.empty() && parent.back() != L':') {
    if (auto made = make_folders(parent); !made) return made;
  }
  // Another process may create the folder after the check above, so finding it already there is no
  // failure.
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return failure("create folder", folder, GetLastError());
  return ok();
}

}  // namespace

Win32DataFolder::Win32DataFolder(std::string folder) : folder_(std::move(folder)) {}

Result<std::string> Win32DataFolder::location() {
  if (!folder_.empty()) return folder_;
  std::wstring folder = default_data_folder();
  if (folder.empty()) return fail("Cannot find the data folder: the application data folder is unknown");
  return narrow(folder);
}

Result<std::vector<std::string>> Win32DataFolder::list() {
  auto folder = location();
  if (!folder) return std::move(folder).take_error();
  std::vector<std::string> names;
  std::wstring pattern = widen(*folder) + L"\\*";
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return names;
    return failure("read folder", widen(*folder), code);
  }
  do {
    // In a do-while, continue jumps to the condition, so FindNextFileW still advances past a
    // skipped folder.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string name = narrow(found.cFileName);
    // Names with a leading dot stay hidden; the temporary files of write() are named that way.
    if (!name.empty() && name[0] != '.') names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

Result<std::string> Win32DataFolder::read(const std::string& name) {
  auto folder = location();
  if (!folder) return std::move(folder).take_error();
  std::wstring path = widen(*folder + "\\" + name);
  // Sharing omits FILE_SHARE_WRITE, so the open fails while another handle has the file open for
  // writing.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failure("read", path, GetLastError());
  std::string content;
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      DWORD code = GetLastError();
      CloseHandle(file);
      return failure("read", path, code);
    }
    if (n == 0) break;
    content.append(buffer, n);
  }
  CloseHandle(file);
  return content;
}

Status Win32DataFolder::write(const std::string& name, const std::string& content) {
  auto folder = location();
  if (!folder) return std::move(folder).take_error();
  std::wstring dir = widen(*folder);
  if (auto made = make_folders(dir); !made) return made;
  std::wstring path = dir + L"\\" + widen(name);
  // The process id separates processes and the counter separates calls within one, so concurrent
  // writes of one name use different temporaries, such as ".a.json.tmp-1234-0".
  static std::atomic<unsigned> counter{0};
  std::wstring temporary =
      dir + L"\\." + widen(name) + widen(fmt::format(".tmp-{}-{}", GetCurrentProcessId(), counter++));
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failure("write", path, GetLastError());
  Status written = ok();
  std::size_t done = 0;
  while (written && done < content.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
    DWORD n = 0;
    if (!WriteFile(file, content.data() + done, chunk, &n, nullptr)) written = failure("write", path, GetLastError());
    done += n;
  }
  // The content must reach the disk before the move gives it the real name; otherwise a power cut
  // could leave that name on incomplete data.
  if (written && !FlushFileBuffers(file)) written = failure("write", path, GetLastError());
  // The handle was opened without sharing, so the move and the delete below would fail if it were
  // still open.
  CloseHandle(file);
  if (written && !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    written = failure("write", path, GetLastError());
  if (!written) DeleteFileW(temporary.c_str());
  return written;
}

Status Win32DataFolder::remove(const std::string& name) {
  auto folder = location();
  if (!folder) return std::move(folder).take_error();
  std::wstring path = widen(*folder + "\\" + name);
  if (!DeleteFileW(path.c_str())) {
    DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return ok();
    return failure("remove", path, code);
  }
  return ok();
}

Status Win32DataFolder::rename(const std::string& from, const std::string& to) {
  auto folder = location();
  if (!folder) return std::move(folder).take_error();
  std::wstring source = widen(*folder + "\\" + from);
  std::wstring target = widen(*folder + "\\" + to);
  // Without MOVEFILE_REPLACE_EXISTING an existing target makes this fail, whereas write() replaces
  // one.
  if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return failure("rename", source, GetLastError());
  return ok();
}

}  // namespace tarvik::platform::windows_impl
