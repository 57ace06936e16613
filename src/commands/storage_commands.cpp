/*
 * Loads and saves the front end's stored values through platform.data. Reading lists the folder,
 * picks the files whose names are a valid key plus the suffix, and checks each text against the
 * kind its key calls for; a text that fits is returned unchanged, and a file that does not is
 * renamed aside. Writing checks the key and that the value is a string or null, but not the kind,
 * so a misshapen value is only noticed at the next read.
 */
#include "commands/storage_commands.h"

#include <algorithm>
#include <chrono>
#include <span>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "commands/answer.h"
#include "commands/args.h"
#include "json/parse.h"
#include "util/unicode.h"

namespace tarvik::commands {

namespace {

constexpr std::string_view file_suffix = ".json";
// Counts the prefix but not the suffix, so the longest file name is 64 + 5 = 69 characters.
constexpr std::size_t max_key_length = 64;

enum class ValueKind { text, json_array, json_object };

// The keys the stores read as JSON; every other key is plain text to the host.
ValueKind kind_of(std::string_view key) {
  // A key stored as JSON must be listed here or below; otherwise a damaged file of it passes as
  // plain text. Only the outermost shape is checked.
  if (key == "tarvik_print_job_history" || key == "tarvik_saved_custom_labels") return ValueKind::json_array;
  if (key == "tarvik_desktop_app_settings" || key == "tarvik_printer_last_device" || key == "tarvik_designer_draft")
    return ValueKind::json_object;
  return ValueKind::text;
}

bool is_utf8(const std::string& text) {
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  // Lossy decoding replaces bad bytes, so the text comes back unchanged only if it had none.
  return decode_utf8_lossy(bytes) == text;
}

// Why a file's text cannot be its key's value; empty when it can.
std::string unreadable_reason(std::string_view key, const std::string& text) {
  if (!is_utf8(text)) return "not UTF-8 text";
  ValueKind kind = kind_of(key);
  // Plain text needs no more than valid UTF-8, so an empty file is a good value for such a key.
  if (kind == ValueKind::text) return {};
  Json value = json::parse_or_discarded(text);
  if (value.is_discarded()) return "not JSON";
  if (kind == ValueKind::json_array && !value.is_array()) return "not a JSON array";
  if (kind == ValueKind::json_object && !value.is_object()) return "not a JSON object";
  return {};
}

std::string utc_stamp() {
  // Whole seconds keep a fraction out of the formatted time.
  auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  return fmt::format("{:%Y%m%dT%H%M%SZ}", now);
}

// A name beside `file` that no file in the folder has yet.
std::string aside_name(const std::string& file, const std::vector<std::string>& taken) {
  std::string base = file + ".broken-" + utc_stamp();
  std::string name = base;
  // The stamp alone can repeat within a second, so a taken name gets "-2", then "-3". Names given
  // out earlier in the same read are not in `taken`, but each file builds on its own name, so they
  // cannot clash.
  for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n) name = fmt::format("{}-{}", base, n);
  return name;
}

Result<std::string> read_key(const Json& value) {
  auto key = json::read_string(value);
  if (!key) return key;
  if (!is_storage_key(*key)) {
    // The key is quoted as JSON in the message; the replace handler keeps dump from throwing on a
    // key that is not UTF-8.
    return fail(fmt::format("not a storage key: {}", Json(*key).dump(-1, ' ', false, Json::error_handler_t::replace)));
  }
  return key;
}

struct WriteStoredKeyArgs {
  std::string key;
  std::optional<std::string> value;
};

// Null becomes an empty optional, while "" stays a string to be written.
Result<std::optional<std::string>> read_nullable_string(const Json& value) {
  return json::read_nullable<std::string>(value, json::read_string);
}

const ArgTable<WriteStoredKeyArgs> write_stored_key_args = {
    arg::required("key", &WriteStoredKeyArgs::key, read_key),
    // Present always: null removes the key, a forgotten value must not.
    arg::required("value", &WriteStoredKeyArgs::value, read_nullable_string),
};

}  // namespace

bool is_storage_key(std::string_view key) {
  constexpr std::string_view prefix = "tarvik_";
  // At least one character must follow the prefix: "tarvik_" is refused, "tarvik_a" passes.
  if (key.size() <= prefix.size() || key.size() > max_key_length || !key.starts_with(prefix)) return false;
  // Without capitals, two keys cannot differ by case alone and share a file where the file system
  // ignores case.
  return std::all_of(key.begin(), key.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

CommandResult read_stored_data(const Json&, platform::Platform& platform) {
  auto& data = platform.data;
  auto folder = data.location();
  if (!folder) return std::move(folder).take_error();
  auto names = data.list();
  if (!names) return std::move(names).take_error();
  // Puts the "broken" list in name order, whatever order the folder was listed in.
  std::sort(names->begin(), names->end());

  Json values = Json::object();
  Json broken = Json::array();
  for (const auto& name : *names) {
    // Files set aside earlier end in their stamp or a number, not the suffix, so they are not
    // picked up again.
    if (!name.ends_with(file_suffix)) continue;
    std::string key = name.substr(0, name.size() - file_suffix.size());
    if (!is_storage_key(key)) continue;
    auto text = data.read(name);
    // A failed read ends the command and the file stays where it is; files already renamed aside
    // in this pass stay renamed.
    if (!text) return std::move(text).take_error();
    std::string reason = unreadable_reason(key, *text);
    if (reason.empty()) {
      values[key] = std::move(*text);
      continue;
    }
    // Kept for the user to look at; the key starts again from its default.
    std::string aside = aside_name(name, *names);
    // The entry is added only once the rename has worked, so "keptAs" names a file that was really
    // moved.
    if (auto moved = data.rename(name, aside); !moved) return std::move(moved).take_error();
    Json entry = Json::object();
    entry["key"] = key;
    entry["keptAs"] = aside;
    entry["reason"] = reason;
    broken.push_back(std::move(entry));
  }

  Json out = Json::object();
  out["folder"] = *folder;
  out["values"] = std::move(values);
  out["broken"] = std::move(broken);
  return out;
}

CommandResult write_stored_key(const Json& args, platform::Platform& platform) {
  auto a = read_args("write_stored_key", args, write_stored_key_args);
  if (!a) return std::move(a).take_error();
  std::string name = a->key + std::string(file_suffix);
  return answer(a->value ? platform.data.write(name, *a->value) : platform.data.remove(name));
}

}  // namespace tarvik::commands
