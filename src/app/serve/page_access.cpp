/*
 * Builds and checks what lets a browser into browser mode. The token travels first in the printed
 * address, then in a cookie whose name holds the port; later requests are judged by that cookie
 * alone. Name, cookie value and check share access_cookie_name, so they cannot drift apart.
 */
#include "app/serve/page_access.h"

#include <fmt/format.h>

#include "app/bridge/access_token.h"

namespace tarvik::app {

std::string tokened_address(int port, std::string_view token) {
  return fmt::format("http://127.0.0.1:{}/?t={}", port, token);
}

std::string access_cookie_name(int port) { return fmt::format("tarvik-print-{}", port); }

std::string access_cookie(int port, std::string_view token) {
  return fmt::format("{}={}; Path=/; HttpOnly; SameSite=Strict", access_cookie_name(port), token);
}

bool carries_access_cookie(std::string_view cookie_header, int port, std::string_view token) {
  const std::string name = access_cookie_name(port);
  bool found = false;
  // "a=1; b=2": every pair is looked at, so the answer does not depend on where
  // a matching pair stands.
  while (!cookie_header.empty()) {
    auto end = cookie_header.find(';');
    std::string_view pair = cookie_header.substr(0, end);
    // The last pair has no ';' after it, so the header becomes empty here and the loop ends.
    cookie_header = end == std::string_view::npos ? std::string_view{} : cookie_header.substr(end + 1);
    while (!pair.empty() && (pair.front() == ' ' || pair.front() == '\t')) pair.remove_prefix(1);
    while (!pair.empty() && (pair.back() == ' ' || pair.back() == '\t')) pair.remove_suffix(1);
    // Splits at the first '=', so any later one stays part of the value.
    auto eq = pair.find('=');
    if (eq == std::string_view::npos || pair.substr(0, eq) != name) continue;
    if (same_token(pair.substr(eq + 1), token)) found = true;
  }
  return found;
}

// "/a/b" comes back unchanged; "//host", "/a%20b" and an empty path all become "/", as '%' is not
// in the plain set.
std::string redirect_path(std::string_view path) {
  auto plain = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
           c == '_' || c == '.' || c == '~';
  };
  if (path.empty() || path.front() != '/' || path.starts_with("//")) return "/";
  for (unsigned char c : path) {
    if (!plain(c)) return "/";
  }
  return std::string(path);
}

std::string access_refusal(int port) {
  return fmt::format(
      "Tarvik Print: open the address that `tarvik-print serve` printed (http://127.0.0.1:{}/?t=…); this page "
      "and its calls need the key it carries.",
      port);
}

}  // namespace tarvik::app
