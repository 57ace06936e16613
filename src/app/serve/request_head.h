#pragma once

// A request's head (its request line and header lines, up to the blank line)
// as the bytes a connection sent, before httplib reads it: where it ends, and
// the header values exactly as sent (httplib's own reading drops empty values
// and decodes %XX in the rest).

#include <cstddef>
#include <string_view>
#include <vector>

namespace tarvik::app {

enum class HeadState { incomplete, complete, too_large };
struct RequestHead {
  HeadState state = HeadState::incomplete;
  std::size_t length = 0;  // with the blank line, once complete
};

// How far the bytes received so far hold a whole head of at most `max_head` bytes.
RequestHead find_request_head(std::string_view received, std::size_t max_head);

// Every value of the header `name` (letter case aside) in a whole head, spaces
// and tabs around it removed, empty ones included.
std::vector<std::string_view> header_values(std::string_view head, std::string_view name);

}  // namespace tarvik::app
