#pragma once

// The front end's memory on disk: one file "{key}.json" per storage key in the
// user's data folder.
//
// `read_stored_data` {} answers {"folder", "values": {key: text}, "broken":
// [{"key", "keptAs", "reason"}]}: every stored key's text; a file that cannot be
// read as its key's value is renamed aside ("{file}.broken-{UTC time}") and
// listed in "broken" instead.
// `write_stored_key` {"key", "value"} writes one key's text (null removes it),
// atomically and durably, before it answers null.

#include <string_view>

#include "commands/dispatcher.h"

namespace tarvik::commands {

// "tarvik_" followed by lower-case letters, digits and underscores: a key can
// only ever name a file inside the data folder.
bool is_storage_key(std::string_view key);

CommandResult read_stored_data(const Json& args, platform::Platform& platform);
CommandResult write_stored_key(const Json& args, platform::Platform& platform);

}  // namespace tarvik::commands
