#pragma once

#include "commands/dispatcher.h"

namespace tarvik::commands {

CommandResult print_document(const Json& args, platform::Platform& platform);
// One document printed once per row, placeholders filled in, as one job.
CommandResult print_batch(const Json& args, platform::Platform& platform);
// {"name", "data" (base64), "sheet"?}: the rows of a CSV, .xlsx or .ods file,
// read as `print --data` reads it, for the print dialog.
CommandResult read_data_file(const Json& args, platform::Platform& platform);
CommandResult print_raw(const Json& args, platform::Platform& platform);
CommandResult test_print(const Json& args, platform::Platform& platform);
CommandResult feed_label(const Json& args, platform::Platform& platform);
// Every print above takes an optional "jobId"; these reach the run by it while it sends.
// {"jobId"}: that run's progress or null; {}: every run under way.
CommandResult get_print_progress(const Json& args, platform::Platform& platform);
// Answers whether a run of that id was under way (it stops at its next label boundary).
CommandResult cancel_print(const Json& args, platform::Platform& platform);

// The commands that send to a printer: they run beside the other commands, one
// lane per printer (print_lane_key: the same key for the same printer, "" when
// the target cannot be read).
bool is_print_command(std::string_view name);
std::string print_lane_key(const Json& args);

}  // namespace tarvik::commands
