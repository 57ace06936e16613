/*
 * Puts the standard streams in binary mode, so that line-end translation cannot alter their bytes,
 * then builds the arguments from the wide command line.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "app/command_line.h"
#include "platform/windows/windows_platform.h"

namespace tarvik::app {

std::vector<std::string> command_line_words(int argc, char** argv) {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // Falls back to argv, which may lack characters outside the ANSI code page.
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) words.push_back(platform::windows_impl::narrow(wide[i]));
  LocalFree(wide);
  return words;
}

}  // namespace tarvik::app
