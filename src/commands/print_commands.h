#pragma once

#include "commands/dispatcher.h"

namespace tarvik::commands {

CommandResult print_document(const Json& args, platform::Platform& platform);
// One document printed once per row, placeholders filled in, as one job.
CommandResult print_batch(const Json& args, platform::Platform& platform);
CommandResult print_raw(const Json& args, platform::Platform& platform);
CommandResult test_print(const Json& args, platform::Platform& platform);
CommandResult feed_label(const Json& args, platform::Platform& platform);

}  // namespace tarvik::commands
