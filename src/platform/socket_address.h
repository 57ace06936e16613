#pragma once

// The printer's socket address as the user writes it, read the same way by the
// Linux and the Windows socket code.

#include <string>

#include "platform/platform.h"

namespace tarvik::platform {

// "a.b.c.d:port" or "[ipv6%zone]:port" (the zone as a number), with its text in
// canonical form; anything else fails with "invalid socket address syntax".
Result<SocketAddress> parse_socket_address(const std::string& text);

}  // namespace tarvik::platform
