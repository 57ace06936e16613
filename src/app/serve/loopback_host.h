#pragma once

#include <string_view>

namespace tarvik::app {

// Browser mode answers only requests addressed to itself: a Host header of
// "127.0.0.1:{port}" or "localhost:{port}" (letter case aside). Anything else,
// a rebound DNS name above all, is refused before any route runs.
bool is_own_host(std::string_view host_header, int port);

// An Origin header, when a browser sends one, must be the served origin itself.
bool is_own_origin(std::string_view origin_header, int port);

}  // namespace tarvik::app
