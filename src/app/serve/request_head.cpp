/*
 * Finds where a request head ends in the bytes received, then picks header values out of a whole
 * head. The values are views into the caller's bytes and hold only as long as those do.
 */
#include "app/serve/request_head.h"

#include "util/ascii_case.h"

namespace tarvik::app {

RequestHead find_request_head(std::string_view received, std::size_t max_head) {
  auto end = received.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // Once max_head bytes are in without a blank line, any end still to come would lie past the
    // limit, so more bytes cannot help.
    return {received.size() >= max_head ? HeadState::too_large : HeadState::incomplete, 0};
  }
  std::size_t length = end + 4;
  if (length > max_head) return {HeadState::too_large, 0};
  return {HeadState::complete, length};
}

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<std::string_view> header_values(std::string_view head, std::string_view name) {
  std::vector<std::string_view> values;
  auto line_end = head.find("\r\n");
  if (line_end == std::string_view::npos) return values;
  head.remove_prefix(line_end + 2);  // the request line
  while (!head.empty()) {
    line_end = head.find("\r\n");
    std::string_view line = head.substr(0, line_end);
    head = line_end == std::string_view::npos ? std::string_view{} : head.substr(line_end + 2);
    auto colon = line.find(':');
    // The closing blank line lands here as an empty line, as does any line without a colon.
    if (colon == std::string_view::npos) continue;
    // "Host :" is no Host header to httplib either; the name is taken as sent.
    if (equal_ignoring_ascii_case(line.substr(0, colon), name)) values.push_back(trimmed(line.substr(colon + 1)));
  }
  return values;
}

}  // namespace tarvik::app
