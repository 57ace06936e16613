#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/windows/windows_platform.h"

namespace tarvik::platform::windows_impl {

// Explorer's window with the file selected; the path goes to the shell as one
// value, never through a command line.
Status Win32Launcher::reveal_in_folder(const std::string& path) {
  std::wstring wide = widen(path);
  for (auto& c : wide) {
    if (c == L'/') c = L'\\';
  }
  if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return fail(system_error_text(GetLastError()));

  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  HRESULT shown = E_FAIL;
  if (PIDLIST_ABSOLUTE item = ILCreateFromPathW(wide.c_str())) {
    shown = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
    ILFree(item);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  if (SUCCEEDED(shown)) return ok();

  std::wstring folder = wide.substr(0, wide.find_last_of(L'\\') + 1);
  auto opened = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (opened <= 32) return fail(system_error_text(GetLastError()));
  return ok();
}

}  // namespace tarvik::platform::windows_impl
