#include "printer/printer_address.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace tarvik::printer {

namespace {

constexpr std::size_t max_name_length = 253;
constexpr std::size_t max_label_length = 63;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool all_digits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), is_digit); }

// Four decimal parts of 0 to 255, as inet_pton takes them.
bool is_dotted_quad(std::string_view host) {
  int parts = 0;
  while (true) {
    auto dot = host.find('.');
    std::string_view part = host.substr(0, dot);
    if (!all_digits(part) || part.size() > 3 || std::stoi(std::string(part)) > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
  }
  return parts == 4;
}

// Hex groups, colons, an embedded dotted quad's dots and a numeric zone after '%'.
bool looks_like_ipv6(std::string_view body) {
  auto percent = body.find('%');
  std::string_view addr = body.substr(0, percent);
  if (percent != std::string_view::npos && !all_digits(body.substr(percent + 1))) return false;
  if (addr.find(':') == std::string_view::npos) return false;
  return std::all_of(addr.begin(), addr.end(), [](char c) { return is_hex(c) || c == ':' || c == '.'; });
}

// Letters, digits, hyphens (not at either end of a label) and the underscores some
// office networks use; the last label is never all digits, so a mistyped dotted
// quad is not taken for a name.
bool is_host_name(std::string_view host) {
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  if (host.empty() || host.size() > max_name_length) return false;
  std::string_view last;
  while (true) {
    auto dot = host.find('.');
    std::string_view label = host.substr(0, dot);
    if (label.empty() || label.size() > max_label_length || label.front() == '-' || label.back() == '-') return false;
    bool ok = std::all_of(label.begin(), label.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
    if (!ok) return false;
    last = label;
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
  }
  return !all_digits(last);
}

}  // namespace

Result<AddressForm> check_printer_address(std::string_view host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    if (looks_like_ipv6(host.substr(1, host.size() - 2))) return AddressForm::ipv6;
  } else if (is_dotted_quad(host)) {
    return AddressForm::ipv4;
  } else if (looks_like_ipv6(host)) {
    return fail(fmt::format("An IPv6 address goes in brackets: [{}]", host));
  } else if (is_host_name(host)) {
    return AddressForm::host_name;
  }
  return fail(fmt::format("{} is not an IP address or a host name", host));
}

bool is_reserved_invalid_name(std::string_view host) {
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  std::string lower(host);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "invalid" || lower.ends_with(".invalid");
}

std::string printer_not_found_text(std::string_view host) { return fmt::format("Could not find the printer '{}'", host); }

}  // namespace tarvik::printer
