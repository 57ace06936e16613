/*
 * Gives a command handler typed access to its JSON arguments. The handler names a key and passes a
 * reader; the lookup finds the value, the reader converts it, and a failure comes back wrapped
 * with the key and command name.
 */
#pragma once

// Reading one command's arguments out of its argument object, with the texts
// the bridge reports for a missing or unreadable argument.

#include <optional>
#include <string>
#include <string_view>

#include "json/read.h"
#include "util/result.h"

namespace tarvik::commands {

using json::Json;

// Holds a view of the command name and a reference to the JSON, so both must outlive it.
class Args {
 public:
  Args(std::string_view command, const Json& args) : command_(command), args_(args) {}

  // Returns the reader's own result type. A null value counts as present here and goes to the
  // reader, unlike in optional().
  template <class Reader>
  auto required(std::string_view key, Reader read) const -> decltype(read(std::declval<const Json&>())) {
    const Json* value = find(key);
    if (!value) {
      return fail(wrap(key, "command " + std::string(command_) + " missing required key " + std::string(key)));
    }
    auto r = read(*value);
    if (!r) return fail(wrap(key, r.error()));
    return r;
  }

  // Missing and null both read as absent.
  template <class Reader>
  auto optional(std::string_view key, Reader read) const
      -> Result<std::optional<std::decay_t<decltype(read(std::declval<const Json&>()).value())>>> {
    using T = std::decay_t<decltype(read(std::declval<const Json&>()).value())>;
    const Json* value = find(key);
    if (!value || value->is_null()) return std::optional<T>{};
    auto r = read(*value);
    if (!r) return fail(wrap(key, r.error()));
    return std::optional<T>{std::move(r).value()};
  }

 private:
  // Arguments that are not an object read as having no keys, so required() reports the key missing
  // and optional() gives absent. The pointer points into the caller's JSON.
  const Json* find(std::string_view key) const {
    if (!args_.is_object()) return nullptr;
    auto it = args_.find(std::string(key));
    return it == args_.end() ? nullptr : &*it;
  }

  std::string wrap(std::string_view key, const std::string& reason) const {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command_) + "`: " + reason;
  }

  std::string_view command_;
  const Json& args_;
};

}  // namespace tarvik::commands
