#include "printer/connection.h"

#include <algorithm>
#include <thread>

#include <fmt/format.h>

namespace tarvik::printer {

namespace {

using namespace std::chrono_literals;

constexpr std::size_t max_send = 2147483647;
constexpr auto settle_before_write = 50ms;

}  // namespace

Result<std::unique_ptr<platform::Connection>> connect_tcp_printer(const TcpTarget& target,
                                                                  std::chrono::milliseconds timeout,
                                                                  platform::Platform& platform) {
  auto text = tcp_address_text(target);
  auto address = platform.network.parse_address(text);
  if (!address) return fail(fmt::format("Invalid address {}: {}", text, address.error()));
  auto connection = platform.network.connect(*address, timeout);
  if (!connection) return fail(fmt::format("Failed to connect to printer at {}: {}", text, connection.error()));
  return connection;
}

Status send_to_tcp_printer(platform::Connection& connection, std::span<const std::uint8_t> bytes) {
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    auto outcome = connection.send(bytes.data() + offset, std::min(bytes.size() - offset, max_send));
    if (outcome.interrupted) continue;
    if (outcome.error) return fail(fmt::format("Failed to send data: {}", *outcome.error));
    if (outcome.accepted == 0) return fail("Failed to send data: failed to write whole buffer");
    offset += outcome.accepted;
  }
  return ok();
}

Result<std::unique_ptr<platform::SerialPort>> open_serial_printer(const SerialTarget& target,
                                                                  std::chrono::milliseconds write_timeout,
                                                                  platform::Platform& platform) {
  auto base = base_port_name(target);
  auto baud = effective_baud_rate(target);
  auto port = platform.serial.open(base, platform::SerialSettings{baud, write_timeout});
  if (!port) {
    return fail(fmt::format(
        "Failed to open port '{}' at {} baud: {}. Make sure the printer is turned ON and within Bluetooth range.",
        base, baud, port.error()));
  }
  // Many Bluetooth and USB adapters only pass data once the modem lines are up.
  (void)(*port)->set_dtr(true);
  (void)(*port)->set_rts(true);
  std::this_thread::sleep_for(settle_before_write);
  return port;
}

Status write_to_serial_printer(platform::SerialPort& port, const std::string& port_name,
                               std::span<const std::uint8_t> bytes) {
  auto written = port.write_all(bytes.data(), bytes.size());
  if (!written) {
    return fail(fmt::format("Failed to send data to '{}': {}. Check printer power and Bluetooth connection.",
                            port_name, written.error()));
  }
  return ok();
}

}  // namespace tarvik::printer
