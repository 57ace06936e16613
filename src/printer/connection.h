#pragma once

// Reaching a TCP or serial printer: opening it and writing to it, with the texts
// every failure is reported by. Delivery and the status query share them, so a
// printer that cannot be reached reads the same whichever asked.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "printer/target.h"
#include "util/result.h"

namespace tarvik::printer {

// The addresses to try for a TCP target: its numeric address, or what its host
// name resolves to. Fails with the address check's text or "Could not find the
// printer 'NAME'"; nothing is sent on the network for a refused address.
Result<std::vector<platform::SocketAddress>> find_tcp_printer(const TcpTarget& target, platform::Platform& platform);

// The first of `addresses` that connects within `timeout` (for all of them);
// fails with the system text of the last attempt.
Result<std::unique_ptr<platform::Connection>> connect_first(const std::vector<platform::SocketAddress>& addresses,
                                                            std::chrono::milliseconds timeout,
                                                            platform::Platform& platform);

Result<std::unique_ptr<platform::Connection>> connect_tcp_printer(const TcpTarget& target,
                                                                  std::chrono::milliseconds timeout,
                                                                  platform::Platform& platform);

// Sends every byte, going on after partial and interrupted sends.
Status send_to_tcp_printer(platform::Connection& connection, std::span<const std::uint8_t> bytes);

// Opens the base port at the effective baud rate with `write_timeout` for its
// writes, raises DTR and RTS and lets the line settle.
Result<std::unique_ptr<platform::SerialPort>> open_serial_printer(const SerialTarget& target,
                                                                  std::chrono::milliseconds write_timeout,
                                                                  platform::Platform& platform);

// `port_name` is the base port name the port was opened by.
Status write_to_serial_printer(platform::SerialPort& port, const std::string& port_name,
                               std::span<const std::uint8_t> bytes);

}  // namespace tarvik::printer
