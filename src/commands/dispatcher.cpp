/*
 * Maps command names to handler functions and runs the one asked for. A request goes through
 * dispatch, which scans the table from the top and calls the matching handler with the arguments
 * and platform untouched; the handler's result or error goes back unchanged.
 */
#include "commands/dispatcher.h"

#include <fmt/format.h>

#include "commands/device_commands.h"
#include "commands/font_commands.h"
#include "commands/print_commands.h"
#include "commands/queue_commands.h"
#include "commands/render_commands.h"
#include "commands/storage_commands.h"
#include "commands/system_commands.h"

namespace tarvik::commands {

// Built on the first call and shared afterwards; C++ makes that first initialisation safe across
// threads. The names are views of string literals, so they stay valid for the whole run. A handler
// without a row here cannot be reached through dispatch.
const std::vector<Command>& command_table() {
  static const std::vector<Command> table = {
      {"list_printer_devices", list_printer_devices},
      {"auto_detect_printer", auto_detect_printer},
      {"open_bluetooth_settings", open_bluetooth_settings},
      {"print_raw", print_raw},
      {"print_document", print_document},
      {"test_print", test_print},
      {"feed_label", feed_label},
      {"clear_printer_jobs", clear_printer_jobs},
      {"probe_printer_connection", probe_printer_connection},
      {"get_printer_queue", get_printer_queue},
      {"install_printer_driver", install_printer_driver},
      {"print_batch", print_batch},
      {"read_data_file", read_data_file},
      {"render_document", render_document},
      {"preview_image", preview_image},
      {"render_elements", render_elements},
      {"query_printer_status", query_printer_status},
      {"identify_printer", identify_printer},
      {"read_stored_data", read_stored_data},
      {"write_stored_key", write_stored_key},
      {"get_print_progress", get_print_progress},
      {"cancel_print", cancel_print},
      {"list_fonts", list_fonts},
  };
  return table;
}

// Names match exactly, including case: "List_fonts" is not found although "list_fonts" is.
CommandResult dispatch(std::string_view name, const Json& args, platform::Platform& platform) {
  for (const auto& command : command_table()) {
    if (command.name == name) return command.run(args, platform);
  }
  return fail(fmt::format("Command {} not found", name));
}

}  // namespace tarvik::commands
