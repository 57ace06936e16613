/*
 * Finds, opens and writes to printers over TCP or a serial port, through the platform interfaces
 * passed in. For TCP, a target becomes a list of addresses, the first that accepts gives the
 * connection, and the send loop then pushes the bytes out. For serial, the port is opened and its
 * modem lines raised before the caller gets it to write to. Failures come back as messages that
 * mostly name the target.
 */
#include "printer/connection.h"

#include <algorithm>
#include <thread>

#include <fmt/format.h>

#include "printer/printer_address.h"

namespace tarvik::printer {

namespace {

using namespace std::chrono_literals;

// The largest signed 32-bit value; longer data goes out in several sends.
constexpr std::size_t max_send = 2147483647;
constexpr auto settle_before_write = 50ms;

}  // namespace

Result<std::vector<platform::SocketAddress>> find_tcp_printer(const TcpTarget& target, platform::Platform& platform) {
  auto form = check_printer_address(target.ip);
  if (!form) return std::move(form).take_error();
  // Numeric addresses are parsed directly and give a list of one, without a name lookup.
  if (*form != AddressForm::host_name) {
    auto address = platform.network.parse_address(tcp_address_text(target));
    if (!address) return fail(fmt::format("{} is not an IP address or a host name", target.ip));
    return std::vector<platform::SocketAddress>{std::move(*address)};
  }
  // Reserved names are refused before the resolver is asked, with the same message as a failed
  // lookup.
  if (is_reserved_invalid_name(target.ip)) return fail(printer_not_found_text(target.ip));
  auto found = platform.network.resolve(target.ip, target.port);
  if (!found) return fail(printer_not_found_text(target.ip));
  return found;
}

Result<std::unique_ptr<platform::Connection>> connect_first(const std::vector<platform::SocketAddress>& addresses,
                                                            std::chrono::milliseconds timeout,
                                                            platform::Platform& platform) {
  // One time-out for the whole list: a name with a dead first address still
  // answers within the time a numeric address would.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string last_error = "connection timed out";
  for (const auto& address : addresses) {
    // The first address gets the full time-out and later ones what remains: with 3000 ms and a
    // first failure after 1000 ms, the second has about 2000 ms.
    auto left = &address == &addresses.front()
                    ? timeout
                    : std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    auto connection = platform.network.connect(address, left);
    if (connection) return connection;
    // The latest failure is the one reported. The initial text remains if no attempt was made, as
    // with an empty list.
    last_error = connection.error();
  }
  return fail(std::move(last_error));
}

Result<std::unique_ptr<platform::Connection>> connect_tcp_printer(const TcpTarget& target,
                                                                  std::chrono::milliseconds timeout,
                                                                  platform::Platform& platform) {
  auto addresses = find_tcp_printer(target, platform);
  if (!addresses) return std::move(addresses).take_error();
  auto connection = connect_first(*addresses, timeout, platform);
  if (!connection) {
    return fail(fmt::format("Failed to connect to printer at {}: {}", tcp_address_text(target), connection.error()));
  }
  return connection;
}

Status send_to_tcp_printer(platform::Connection& connection, std::span<const std::uint8_t> bytes) {
  std::size_t offset = 0;
  // A send may accept just part of the data, so the loop goes on from offset. Empty input succeeds
  // without a send.
  while (offset < bytes.size()) {
    auto outcome = connection.send(bytes.data() + offset, std::min(bytes.size() - offset, max_send));
    // Nothing is counted as sent, so the same range is tried again.
    if (outcome.interrupted) continue;
    if (outcome.error) return fail(fmt::format("Failed to send data: {}", *outcome.error));
    // Without this check, a connection that accepts nothing would keep the loop running forever.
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
  // The pause comes after the lines are raised and before the port is returned, so a caller's
  // first write cannot come sooner. The results of raising them are ignored, so a port that
  // refuses is still returned.
  std::this_thread::sleep_for(settle_before_write);
  return port;
}

// port_name serves the error message alone; the write goes to the port already open.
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
