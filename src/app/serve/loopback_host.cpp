/*
 * Compares Host and Origin headers with the two loopback names browser mode answers to. Both
 * checks lowercase the header, then need the whole text to match, port included.
 */
#include "app/serve/loopback_host.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace tarvik::app {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

// For port 8080, "LocalHost:8080" passes, while a bare "localhost" fails for lack of the port.
bool is_own_host(std::string_view host_header, int port) {
  std::string host = lower(host_header);
  return host == fmt::format("127.0.0.1:{}", port) || host == fmt::format("localhost:{}", port);
}

bool is_own_origin(std::string_view origin_header, int port) {
  std::string origin = lower(origin_header);
  return origin == fmt::format("http://127.0.0.1:{}", port) || origin == fmt::format("http://localhost:{}", port);
}

}  // namespace tarvik::app
