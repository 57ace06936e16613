#pragma once

// A command's answer from what it did: null for an action done, a record as its
// JSON (its `to_json`), or the failure.

#include <utility>

#include "commands/dispatcher.h"

namespace tarvik::commands {

inline CommandResult answer(Status done) {
  if (!done) return std::move(done).take_error();
  return Json(nullptr);
}

template <class T>
CommandResult answer_json(Result<T> made) {
  if (!made) return std::move(made).take_error();
  return to_json(*made);
}

}  // namespace tarvik::commands
