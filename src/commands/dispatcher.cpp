#include "commands/dispatcher.h"

#include <fmt/format.h>

#include "commands/print_commands.h"

namespace tarvik::commands {

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = {
      {"print_raw", print_raw},
      {"print_document", print_document},
      {"test_print", test_print},
      {"feed_label", feed_label},
  };
  return table;
}

CommandResult dispatch(std::string_view name, const Json& args, platform::Platform& platform) {
  for (const auto& command : command_table()) {
    if (command.name == name) return command.run(args, platform);
  }
  return fail(fmt::format("Command {} not found", name));
}

}  // namespace tarvik::commands
