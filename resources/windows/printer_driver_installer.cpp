// printer-driver-installer.exe: ships in the application's resources folder and
// is started by "Install driver". A label printer on USB needs a queue with a
// driver that passes raw bytes through; this opens Windows' own Add Printer
// wizard, where the printer is added with the "Generic / Text Only" driver (or
// the maker's driver, when one is installed).

#include <windows.h>
#include <shellapi.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t system_dir[MAX_PATH] = {};
  UINT n = GetSystemDirectoryW(system_dir, MAX_PATH);
  std::wstring rundll = std::wstring(system_dir, n) + L"\\rundll32.exe";
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", rundll.c_str(), L"printui.dll,PrintUIEntry /il", nullptr, SW_SHOWNORMAL));
  if (result > 32) return 0;
  MessageBoxW(nullptr,
              L"The Add Printer wizard could not be opened. Add the label printer in Settings > Bluetooth & devices "
              L"> Printers & scanners, with the \"Generic / Text Only\" driver.",
              L"Tarvik Print", MB_OK | MB_ICONWARNING);
  return 1;
}
