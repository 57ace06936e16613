/*
 * Starts other programs and works out where the application's own files lie. An argument list goes
 * through find_program() for the executable and command_line() for the quoted text, and start()
 * makes the process from both. run_captured() waits for the end and returns the exit code with the
 * standard error text, while start_detached() returns as soon as the process exists. The command
 * builders start nothing; they return argument lists in the form those two take.
 */
#include <windows.h>

#include <algorithm>
#include <thread>

#include "platform/windows/windows_platform.h"
#include "util/unicode.h"

namespace tarvik::platform::windows_impl {
namespace {

// Sole owner of a handle: moving empties the source, so it is closed once. Both null and
// INVALID_HANDLE_VALUE count as nothing to close, since Win32 calls differ in which one they
// return on failure.
struct Handle {
  HANDLE h = nullptr;
  Handle() = default;
  explicit Handle(HANDLE handle) : h(handle) {}
  ~Handle() { reset(); }
  Handle(Handle&& other) noexcept : h(other.h) { other.h = nullptr; }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  void reset() {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = nullptr;
  }
};

// Quotes an argument so that the usual Windows argument parsing gives it back unchanged. An empty
// one needs quotes too, or it would vanish from the line. The list also holds characters that cmd
// treats as operators outside quotes.
void append_quoted(std::wstring& out, const std::wstring& arg) {
  constexpr std::wstring_view specials = L" \t\n\v\"&|<>^()";
  if (!arg.empty() && arg.find_first_of(specials) == std::wstring::npos) {
    out += arg;
    return;
  }
  out += L'"';
  // Holds back a run of backslashes until the next character shows what it means. One backslash
  // before a quote becomes three, 1 * 2 + 1, while one before a letter stays single.
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only in front of a quote: double them there.
    if (c == L'"') out.append(backslashes * 2 + 1, L'\\');
    else out.append(backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
}

bool has_directory(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

bool is_file(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct Started {
  Handle process;
};

// CREATE_NO_WINDOW: a console program started from the studio opens no console
// window of its own.
Result<Started> start(const std::vector<std::string>& argv, HANDLE std_in, HANDLE std_out, HANDLE std_err,
                      bool inherit) {
  if (argv.empty()) return fail(system_error_text(ERROR_INVALID_PARAMETER));
  auto program = find_program(argv[0]);
  if (!program) return std::move(program).take_error();
  std::wstring line = command_line(argv);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The three handles are used only when inherit is true, and must then be inheritable.
  if (inherit) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = std_in;
    startup.hStdOutput = std_out;
    startup.hStdError = std_err;
  }
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
  if (!CreateProcessW(program->c_str(), line.data(), nullptr, nullptr, inherit ? TRUE : FALSE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &info))
    return fail(system_error_text(GetLastError()));
  CloseHandle(info.hThread);
  return Started{Handle(info.hProcess)};
}

}  // namespace

std::wstring command_line(const std::vector<std::string>& argv) {
  std::wstring out;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (i) out += L' ';
    append_quoted(out, widen(argv[i]));
  }
  return out;
}

// A name with a separator or colon is returned as it is, without a check that it exists. Other
// names are looked up in PATH alone, not in the current directory, and get .exe only if they
// contain no dot.
Result<std::wstring> find_program(const std::string& name) {
  std::wstring wide = widen(name);
  if (has_directory(name)) return wide;
  bool has_extension = name.find('.') != std::string::npos;
  DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(size, L'\0');
  // The first call returned a size that counts the final null; this one returns the length without
  // it, so the resize drops it.
  if (size) path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
  std::size_t start = 0;
  // The last entry has no semicolon after it, so its end is the string's size. For "C:\a;D:\b", 9
  // characters long, start goes 0, 5, 10 and the loop stops.
  while (start <= path.size()) {
    std::size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring dir = path.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;
    if (dir.back() != L'\\' && dir.back() != L'/') dir += L'\\';
    std::wstring candidate = dir + wide;
    if (!has_extension) candidate += L".exe";
    if (is_file(candidate)) return candidate;
  }
  return fail(system_error_text(ERROR_FILE_NOT_FOUND));
}

// A nonzero exit code is still a successful result; the caller must look at exit_code. Standard
// output is discarded.
Result<CapturedRun> run_captured(const std::vector<std::string>& argv) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle read_end, write_end;
  if (!CreatePipe(&read_end.h, &write_end.h, &inheritable, 0)) return fail(system_error_text(GetLastError()));
  // The pipe was made with both ends inheritable; the child should receive only the write end.
  SetHandleInformation(read_end.h, HANDLE_FLAG_INHERIT, 0);
  Handle null_in(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                             0, nullptr));
  Handle null_out(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                              OPEN_EXISTING, 0, nullptr));
  if (null_in.h == INVALID_HANDLE_VALUE || null_out.h == INVALID_HANDLE_VALUE)
    return fail(system_error_text(GetLastError()));

  auto started = start(argv, null_in.h, null_out.h, write_end.h, true);
  // Our copy of the write end must go, or the read below never sees the end.
  write_end.reset();
  if (!started) return std::move(started).take_error();

  std::string captured;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(read_end.h, buffer, sizeof buffer, &n, nullptr) && n > 0) captured.append(buffer, n);

  // The wait comes after the reading: a child that fills the pipe blocks until someone reads, so
  // waiting first could hang both.
  if (WaitForSingleObject(started->process.h, INFINITE) != WAIT_OBJECT_0) return fail(system_error_text(GetLastError()));
  DWORD exit_code = 0;
  if (!GetExitCodeProcess(started->process.h, &exit_code)) return fail(system_error_text(GetLastError()));
  CapturedRun run;
  run.exit_code = exit_code;
  // Decoded in one piece, because a character's bytes may be split between two reads.
  run.standard_error =
      decode_utf8_lossy({reinterpret_cast<const std::uint8_t*>(captured.data()), captured.size()});
  return run;
}

// Dropping the process handle does not end the process. Success means only that it was started,
// not that it did its work.
Status Win32Launcher::start_detached(const std::vector<std::string>& argv) {
  auto started = start(argv, nullptr, nullptr, nullptr, false);
  if (!started) return std::move(started).take_error();
  return ok();
}

Result<std::string> executable_dir() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return fail(system_error_text(GetLastError()));
    // A result equal to the buffer size means the path was cut off, so the buffer doubles, from
    // 260 to 520 and on, until the path fits.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  auto slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return fail("cannot determine the application's directory from " + narrow(path));
  return narrow(path.substr(0, slash));
}

Result<std::string> Win32Launcher::resource_dir() {
  auto dir = executable_dir();
  if (!dir) return dir;
  return *dir + "\\resources";
}

// The settings address is no program file, so it is opened by start, which is built into cmd and
// has no executable of its own.
std::vector<std::string> Win32Launcher::bluetooth_settings_command() {
  return {"cmd", "/C", "start", "ms-settings:bluetooth"};
}

std::vector<std::string> Win32Launcher::installer_command(const std::string& installer_path) {
  std::string path = installer_path;
  // cmd commands take a forward slash as the beginning of a switch, so the path gets backslashes.
  std::replace(path.begin(), path.end(), '/', '\\');
  // start takes a first quoted argument as the window title, hence the empty one.
  return {"cmd", "/C", "start", "", path};
}

std::string Win32Launcher::installer_file_name() { return "printer-driver-installer.exe"; }

}  // namespace tarvik::platform::windows_impl
