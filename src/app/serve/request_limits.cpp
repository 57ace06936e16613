/*
 * Decides from the method and the raw header values whether a request's body is taken, and words
 * each refusal. Transfer-Encoding is looked at first, then a missing Content-Length, then its
 * count, digits and size. A length announced too large and a body found too large share one 413
 * text.
 */
#include "app/serve/request_limits.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace tarvik::app {

namespace {

bool same_letters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Whole MiB are shown as such: 268435456 gives "256 MiB", 1000 gives "1000 bytes".
std::string body_size_text(std::size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return fmt::format("{} MiB", bytes / (1024 * 1024));
  return fmt::format("{} bytes", bytes);
}

}  // namespace

BodyRefusal body_too_large(std::size_t max_body) {
  return {413, fmt::format("The request is larger than the {} taken", body_size_text(max_body))};
}

std::optional<BodyRefusal> refuse_body(std::string_view method, const std::vector<std::string_view>& content_lengths,
                                       const std::vector<std::string_view>& transfer_encodings, std::size_t max_body) {
  if (!transfer_encodings.empty()) {
    // Both at once is how one request is smuggled inside another.
    if (!content_lengths.empty()) return BodyRefusal{400, "A request may not give both a Content-Length and a Transfer-Encoding"};
    if (transfer_encodings.size() > 1 || !same_letters(transfer_encodings.front(), "chunked"))
      return BodyRefusal{400, "A request body is taken plain or chunked only"};
    return std::nullopt;
  }
  if (content_lengths.empty()) {
    if (method == "POST" || method == "PUT" || method == "PATCH") {
      return BodyRefusal{411, "A request with a body must give its Content-Length"};
    }
    return std::nullopt;
  }
  if (content_lengths.size() > 1) return BodyRefusal{400, "A request may give its Content-Length once only"};
  std::string_view text = content_lengths.front();
  // from_chars alone would read "12abc" as 12, so each character is checked first; the empty test
  // is needed because all_of is true for no characters.
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return BodyRefusal{400, fmt::format("The Content-Length \"{}\" is not a number of bytes", text)};
  std::uint64_t length = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  // On overflow from_chars leaves length at 0, which would pass the size test, so the error is
  // tested too.
  if (error == std::errc::result_out_of_range || length > max_body) return body_too_large(max_body);
  return std::nullopt;
}

}  // namespace tarvik::app
