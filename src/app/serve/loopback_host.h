#pragma once

#include <string_view>
#include <vector>

namespace tarvik::app {

// Browser mode answers only requests addressed to itself: one Host header,
// exactly "127.0.0.1:{port}", the address it prints. A second Host header, a
// name (a rebound DNS name above all, but "localhost" too) or another port is
// refused before any route runs. `host_headers` are every Host value as sent.
bool is_own_host(const std::vector<std::string_view>& host_headers, int port);

// An Origin header, when a browser sends one, must be the served origin itself:
// "http://127.0.0.1:{port}".
bool is_own_origin(std::string_view origin_header, int port);

}  // namespace tarvik::app
