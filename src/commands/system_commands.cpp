/*
 * Launches two outside programs, the Bluetooth settings and the driver installer, through
 * `platform.launcher`. Each command ignores its arguments and answers null once the start
 * succeeds, which says nothing about how the program ends. Failures are worded with names from
 * `platform.words`.
 */
#include "commands/system_commands.h"

#include <fmt/format.h>

namespace tarvik::commands {

CommandResult open_bluetooth_settings(const Json&, platform::Platform& platform) {
  auto started = platform.launcher.start_detached(platform.launcher.bluetooth_settings_command());
  if (!started) return fail(fmt::format("Failed to open {}: {}", platform.words->bluetooth_settings, started.error()));
  return Json(nullptr);
}

CommandResult install_printer_driver(const Json&, platform::Platform& platform) {
  // The installer's path is built from this folder, so a failure here returns before anything is
  // launched.
  auto dir = platform.launcher.resource_dir();
  if (!dir) return fail(fmt::format("Failed to find {}: {}", platform.words->installer, dir.error()));
  // Whether the file is there is left to the launched program to report.
  std::string path = *dir + "/" + platform.launcher.installer_file_name();
  auto started = platform.launcher.start_detached(platform.launcher.installer_command(path));
  if (!started) {
    return fail(fmt::format("Failed to launch {}: {}. Please run it manually.", platform.words->driver_installer, started.error()));
  }
  return Json(nullptr);
}

}  // namespace tarvik::commands
