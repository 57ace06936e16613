#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tarvik {

// What a caller may need to tell one failure from another by; the text is for
// the user, never for branching on.
enum class ErrorKind {
  other,
  // A sheet asked for by name that the spreadsheet does not have.
  no_such_sheet,
  // The chosen sheet's cells make no table (empty, a column named twice).
  unusable_sheet,
};

// Expected failures are values carrying their one user-facing text.
struct Error {
  std::string text;
  ErrorKind kind = ErrorKind::other;
};

inline Error fail(std::string text) { return Error{std::move(text)}; }
inline Error fail(ErrorKind kind, std::string text) { return Error{std::move(text), kind}; }

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const std::string& error() const { return std::get<1>(v_).text; }
  ErrorKind error_kind() const { return std::get<1>(v_).kind; }
  Error take_error() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, Error> v_;
};

struct Ok {};
using Status = Result<Ok>;

inline Status ok() { return Status(Ok{}); }

}  // namespace tarvik
