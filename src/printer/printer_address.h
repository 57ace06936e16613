#pragma once

// What may stand in a network printer's address field: an IPv4 dotted quad, an
// IPv6 literal in brackets, or a host name. Shared by delivery, the probe, the
// status query and the command line, so each refuses the same text the same way.

#include <string>
#include <string_view>

#include "util/result.h"

namespace tarvik::printer {

enum class AddressForm { ipv4, ipv6, host_name };

// The form of `host`; anything else fails with "{host} is not an IP address or a
// host name" (an IPv6 literal without brackets is told how to write it).
// Numbers are checked for their range here; whether the system takes the
// literal is for the socket parser to say.
Result<AddressForm> check_printer_address(std::string_view host);

// Names under ".invalid" never resolve anywhere; they are answered here without
// asking a name server.
bool is_reserved_invalid_name(std::string_view host);

std::string printer_not_found_text(std::string_view host);

}  // namespace tarvik::printer
