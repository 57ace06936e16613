/*
 * Answers the device commands: the printer list goes straight to JSON, while detection yields a
 * Result whose failure answer_json passes on.
 */
#include "commands/device_commands.h"

#include "commands/answer.h"
#include "printer/auto_detect.h"
#include "printer/devices.h"

namespace tarvik::commands {

CommandResult list_printer_devices(const Json&, platform::Platform& platform) {
  return printer::to_json(printer::list_printer_devices(platform));
}

CommandResult auto_detect_printer(const Json&, platform::Platform& platform) {
  return answer_json(printer::auto_detect_printer(platform));
}

}  // namespace tarvik::commands
