#include "app/serve/request_limits.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace tarvik::app {

namespace {

std::string body_size_text(std::size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return fmt::format("{} MiB", bytes / (1024 * 1024));
  return fmt::format("{} bytes", bytes);
}

}  // namespace

std::optional<BodyRefusal> refuse_body(std::string_view method, const std::vector<std::string_view>& content_lengths,
                                       bool transfer_encoding, std::size_t max_body) {
  if (transfer_encoding) {
    return BodyRefusal{411, "A request body is taken with a Content-Length only, not in chunks"};
  }
  if (content_lengths.empty()) {
    if (method == "POST" || method == "PUT" || method == "PATCH") {
      return BodyRefusal{411, "A request with a body must give its Content-Length"};
    }
    return std::nullopt;
  }
  if (content_lengths.size() > 1) return BodyRefusal{400, "A request may give its Content-Length once only"};
  std::string_view text = content_lengths.front();
  std::uint64_t length = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    if (error == std::errc::result_out_of_range && std::all_of(text.begin(), text.end(), [](char c) {
          return c >= '0' && c <= '9';
        }))
      return BodyRefusal{413, fmt::format("The request is larger than the {} taken", body_size_text(max_body))};
    return BodyRefusal{400, fmt::format("The Content-Length \"{}\" is not a number of bytes", text)};
  }
  if (length > max_body) {
    return BodyRefusal{413, fmt::format("The request is larger than the {} taken", body_size_text(max_body))};
  }
  return std::nullopt;
}

}  // namespace tarvik::app
