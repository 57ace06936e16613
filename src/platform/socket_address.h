#pragma once

// The printer's socket address as the user writes it, read the same way by the
// Linux and the Windows socket code.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tarvik::platform {

// "a.b.c.d:port" or "[ipv6%zone]:port" (the zone as a number), with its text in
// canonical form; anything else fails with "invalid socket address syntax".
Result<SocketAddress> parse_socket_address(const std::string& text);

// The addresses of a name lookup's answer (getaddrinfo's list, IPv4 and IPv6
// entries only, each once), in its order, with their texts in canonical form.
// `list` is an addrinfo list; void here so that the header needs no system one.
std::vector<SocketAddress> socket_addresses_of(const void* list);

}  // namespace tarvik::platform
