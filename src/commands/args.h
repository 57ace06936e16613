#pragma once

// Reading one command's arguments into its own record in one step. A table
// lists the arguments in the order they are checked; the first failure wins,
// worded as the bridge reports a missing or unreadable argument.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "json/read.h"
#include "util/result.h"

namespace tarvik::commands {

using json::Json;

// One command's argument object, and the texts its failures carry.
class Args {
 public:
  Args(std::string_view command, const Json& args) : command_(command), args_(args) {}

  // Absent leaves `out` as it was; so does null where the field may be left out.
  template <class T>
  Status read(const json::Field<T>& field, T& out) const {
    const Json* value = find(field.key);
    if (!value) {
      if (!field.required) return ok();
      return fail(wrap(field.key, "command " + std::string(command_) + " missing required key " +
                                      std::string(field.key)));
    }
    if (value->is_null() && !field.required) return ok();
    if (auto error = field.read(*value, out)) return fail(wrap(field.key, *error));
    return ok();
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

// One step of reading a command's arguments into its record T.
template <class T>
using ArgStep = std::function<Status(const Args&, T&)>;

template <class T>
using ArgTable = std::vector<ArgStep<T>>;

namespace arg {

template <class T, class M, class Reader>
ArgStep<T> required(std::string_view key, M T::*member, Reader read) {
  return [field = json::field(key, true, member, std::move(read))](const Args& args, T& out) {
    return args.read(field, out);
  };
}

// Missing or null keeps the member's default.
template <class T, class M, class Reader>
ArgStep<T> optional(std::string_view key, M T::*member, Reader read) {
  return [field = json::field(key, false, member, std::move(read))](const Args& args, T& out) {
    return args.read(field, out);
  };
}

// `step` only where `applies` holds for the arguments read before it.
template <class T, class Applies>
ArgStep<T> when(Applies applies, ArgStep<T> step) {
  return [applies, step = std::move(step)](const Args& args, T& out) { return applies(out) ? step(args, out) : ok(); };
}

// A check across the arguments read before it, failing with its own text.
template <class T>
ArgStep<T> check(Status (*check)(T&)) {
  return [check](const Args&, T& out) { return check(out); };
}

}  // namespace arg

template <class T>
Result<T> read_args(std::string_view command, const Json& args, const ArgTable<T>& table) {
  const Args reading(command, args);
  T out{};
  for (const auto& step : table) {
    if (auto done = step(reading, out); !done) return std::move(done).take_error();
  }
  return out;
}

}  // namespace tarvik::commands
