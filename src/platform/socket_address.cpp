/*
 * Turns address text and getaddrinfo lists into SocketAddress values. Text is split into host and
 * port, the host goes to the IPv4 or IPv6 parser depending on a leading bracket, and the port is
 * read last. Both routes finish in canonical_text, so the same address has the same text however
 * it was obtained, and that text serves as the key for dropping repeats.
 */
#include "platform/socket_address.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#endif

#include <algorithm>

#include <charconv>
#include <cstring>
#include <string_view>

namespace tarvik::platform {
namespace {

constexpr const char* kInvalidAddress = "invalid socket address syntax";

// Port text: decimal digits only, 0..65535 (leading zeros allowed, as inet parsers do).
bool parse_port(std::string_view text, std::uint16_t& port) {
  // Five characters at most, so 09100 passes and 009100 does not.
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Requiring the end of the text refuses trailing characters such as 91a0; from_chars itself
  // takes no plus sign or leading space.
  if (ec != std::errc() || end != text.data() + text.size() || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

// inet_pton accepts exactly the dotted-quad form with four decimal parts.
bool parse_ipv4(const std::string& host, SocketAddress& out) {
  in_addr addr{};
  if (host.empty() || inet_pton(AF_INET, host.c_str(), &addr) != 1) return false;
  // The bytes stay in network order, as inet_ntop expects them back in canonical_text.
  std::memcpy(out.bytes, &addr, 4);
  out.ipv6 = false;
  return true;
}

bool parse_ipv6(const std::string& host, SocketAddress& out) {
  std::string addr_text = host;
  std::uint32_t scope = 0;
  // inet_pton knows no zones, so the zone is cut off and read as a number first: fe80::1%3 becomes
  // fe80::1 with scope 3. A zone that is empty or an interface name is refused.
  if (auto percent = host.find('%'); percent != std::string::npos) {
    std::string_view zone = std::string_view(host).substr(percent + 1);
    auto [end, ec] = std::from_chars(zone.data(), zone.data() + zone.size(), scope);
    if (zone.empty() || ec != std::errc() || end != zone.data() + zone.size()) return false;
    addr_text = host.substr(0, percent);
  }
  in6_addr addr{};
  if (addr_text.empty() || inet_pton(AF_INET6, addr_text.c_str(), &addr) != 1) return false;
  std::memcpy(out.bytes, &addr, 16);
  out.ipv6 = true;
  out.scope_id = scope;
  return true;
}

std::string canonical_text(const SocketAddress& a) {
  char buf[INET6_ADDRSTRLEN] = {};
  if (a.ipv6) {
    inet_ntop(AF_INET6, a.bytes, buf, sizeof buf);
    std::string host = buf;
    // Scope 0 means no zone, so an address written with %0 loses it here.
    if (a.scope_id != 0) host += "%" + std::to_string(a.scope_id);
    return "[" + host + "]:" + std::to_string(a.port);
  }
  inet_ntop(AF_INET, a.bytes, buf, sizeof buf);
  return std::string(buf) + ":" + std::to_string(a.port);
}

}  // namespace

Result<SocketAddress> parse_socket_address(const std::string& text) {
  SocketAddress out;
  std::string host;
  std::string_view port_text;
  if (!text.empty() && text.front() == '[') {
    auto close = text.find(']');
    // A colon must follow the bracket directly. In [::1]:9100 the bracket closes at index 4, the
    // host is the 3 characters from index 1, and the port starts at index 6.
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return fail(kInvalidAddress);
    host = text.substr(1, close - 1);
    port_text = std::string_view(text).substr(close + 2);
    if (!parse_ipv6(host, out)) return fail(kInvalidAddress);
  } else {
    // Unbracketed IPv6 is refused here: ::1:9100 splits at the last colon, and the host ::1 is no
    // dotted quad.
    auto colon = text.rfind(':');
    if (colon == std::string::npos) return fail(kInvalidAddress);
    host = text.substr(0, colon);
    port_text = std::string_view(text).substr(colon + 1);
    if (!parse_ipv4(host, out)) return fail(kInvalidAddress);
  }
  if (!parse_port(port_text, out.port)) return fail(kInvalidAddress);
  out.text = canonical_text(out);
  return out;
}

std::vector<SocketAddress> socket_addresses_of(const void* list) {
  std::vector<SocketAddress> out;
  for (auto* ai = static_cast<const addrinfo*>(list); ai != nullptr; ai = ai->ai_next) {
    SocketAddress a;
    // The length is checked before the cast, so the fields read below lie within the entry.
    if (ai->ai_family == AF_INET && ai->ai_addrlen >= sizeof(sockaddr_in)) {
      auto* sa = reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
      std::memcpy(a.bytes, &sa->sin_addr, 4);
      a.port = ntohs(sa->sin_port);
    } else if (ai->ai_family == AF_INET6 && ai->ai_addrlen >= sizeof(sockaddr_in6)) {
      auto* sa = reinterpret_cast<const sockaddr_in6*>(ai->ai_addr);
      std::memcpy(a.bytes, &sa->sin6_addr, 16);
      a.ipv6 = true;
      a.port = ntohs(sa->sin6_port);
      a.scope_id = sa->sin6_scope_id;
    } else {
      continue;
    }
    a.text = canonical_text(a);
    // getaddrinfo can list one address once per socket type. The text holds zone and port too, so
    // entries that differ in those are both kept.
    bool seen = std::any_of(out.begin(), out.end(), [&](const SocketAddress& b) { return b.text == a.text; });
    if (!seen) out.push_back(std::move(a));
  }
  return out;
}

}  // namespace tarvik::platform
