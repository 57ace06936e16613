#pragma once

// Where a job goes: a spooler printer, a TCP endpoint or a serial port.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "json/read.h"
#include "util/result.h"

namespace tarvik::printer {

struct SerialTarget {
  std::string port_name;  // may carry a remark after the first space
  std::optional<std::uint32_t> baud_rate;
};

struct SpoolerTarget {
  std::string printer_name;
};

struct TcpTarget {
  std::string ip;
  std::uint16_t port = 0;
};

using PrintTarget = std::variant<SerialTarget, SpoolerTarget, TcpTarget>;

Result<PrintTarget> read_print_target(const json::Json& value);

// The port name up to its first space (0x20 only).
std::string base_port_name(const SerialTarget& target);
// "baudRate" when present and non-zero, else 9600.
std::uint32_t effective_baud_rate(const SerialTarget& target);
// "ip:port", the text the socket address is parsed from.
std::string tcp_address_text(const TcpTarget& target);

}  // namespace tarvik::printer
