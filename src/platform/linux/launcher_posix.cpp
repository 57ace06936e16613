/*
 * Starts programs detached from this process and finds what they need: the resource directory, a
 * Bluetooth settings tool, and a way to show a file in its folder. reveal_in_folder asks the file
 * manager over D-Bus first and falls back to start_detached with xdg-open. No method keeps state
 * in the object, and a program that cannot be started is reported through the returned Status.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/linux/linux_platform.h"

extern char** environ;

namespace tarvik::platform::linux_impl {
namespace {

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    auto colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    // An empty PATH entry, as in "/usr/bin::/bin", stands for the current directory.
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + program;
    struct stat st {};
    // Directories usually pass X_OK too, so the regular-file test is needed as well.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace

Status PosixLauncher::start_detached(const std::vector<std::string>& argv) {
  if (argv.empty()) return fail(std::strerror(EINVAL));
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow from argv, which outlives the spawn call; the list must end with a null.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own session: the program outlives us and gets no signals from our terminal.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // Blocked and ignored signals would otherwise pass to the new program; it starts with none
  // blocked and default handling.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);

  pid_t pid = 0;
  // posix_spawnp returns its error number directly, so err is used here and not errno.
  int err = ::posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (err != 0) return fail(std::strerror(err));

  // Reap it whenever it ends so no zombie stays behind; the thread costs nothing while it waits.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return ok();
}

Result<std::string> PosixLauncher::resource_dir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return fail("cannot determine the application's directory: " + ec.message());
  auto exe_dir = exe.parent_path();
  // An executable in /usr/bin gives /usr/share/tarvik-print; the ".." is folded in the text alone,
  // without touching the disk.
  auto installed = (exe_dir / ".." / "share" / "tarvik-print").lexically_normal();
  if (std::filesystem::is_directory(installed, ec)) return installed.string();
  auto beside = exe_dir / "resources";
  if (std::filesystem::is_directory(beside, ec)) return beside.string();
  return fail("resource directory not found: neither " + installed.string() + " nor " + beside.string() +
              " exists");
}

std::vector<std::string> PosixLauncher::bluetooth_settings_command() {
  static const std::vector<std::vector<std::string>> candidates = {
      {"blueman-manager"},
      {"gnome-control-center", "bluetooth"},
      {"blueberry"},
      {"bluedevil-wizard"},
  };
  for (const auto& c : candidates)
    if (on_path(c.front())) return c;
  // With none installed the first is returned anyway, so the command is never empty, but starting
  // it can fail.
  return candidates.front();
}

std::vector<std::string> PosixLauncher::installer_command(const std::string& installer_path) {
  return {installer_path};
}

std::string PosixLauncher::installer_file_name() { return "printer-driver-installer"; }

Status PosixLauncher::reveal_in_folder(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail(std::strerror(errno));
  if (const DbusCalls* dbus = dbus_calls()) {
    std::string error;
    // Zero means no file manager answered and falls through to opening the folder; a negative
    // value ends here with the error.
    int shown = dbus->show_in_file_manager(path, error);
    if (shown < 0) return fail(error);
    if (shown > 0) return ok();
  }
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare name such as "a.txt" has no parent part, so the current directory is opened.
  return start_detached({"xdg-open", folder.empty() ? "." : folder});
}

}  // namespace tarvik::platform::linux_impl
