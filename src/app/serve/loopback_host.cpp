/*
 * Compares whole strings byte for byte with text built from the port, so a missing port or extra
 * space fails.
 */
#include "app/serve/loopback_host.h"

#include <fmt/format.h>

namespace tarvik::app {

bool is_own_host(const std::vector<std::string_view>& host_headers, int port) {
  return host_headers.size() == 1 && host_headers.front() == fmt::format("127.0.0.1:{}", port);
}

bool is_own_origin(std::string_view origin_header, int port) {
  return origin_header == fmt::format("http://127.0.0.1:{}", port);
}

}  // namespace tarvik::app
