#include "printer/delivery.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include <fmt/format.h>

namespace tarvik::printer {

namespace {

using namespace std::chrono_literals;

constexpr const char* document_name = "Tarvik Label Print";
constexpr const char* data_type = "RAW";
constexpr auto connect_timeout = 5s;
constexpr std::size_t max_send = 2147483647;
constexpr auto serial_timeout = 8000ms;
constexpr std::size_t serial_chunk = 128;
constexpr auto settle_before_write = 50ms;
constexpr auto pause_after_chunk = 20ms;
constexpr auto settle_after_flush = 100ms;

Status deliver_spooler(const SpoolerTarget& target, std::span<const std::uint8_t> bytes, platform::Platform& p) {
  const auto& name = target.printer_name;
  auto printer = p.spooler.open_printer(name);
  if (!printer) {
    return fail(fmt::format("Failed to open Windows printer '{}'. Check if it is plugged in and turned on.", name));
  }
  if (!printer->start_document(document_name, data_type)) {
    printer->close();
    return fail(fmt::format("Failed to start print job for '{}'.", name));
  }
  if (!printer->start_page()) {
    printer->end_document();
    printer->close();
    return fail(fmt::format("Failed to start print page for '{}'.", name));
  }
  // The spooler takes a 32-bit count; a larger buffer can never be written whole.
  auto count = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), std::numeric_limits<std::uint32_t>::max()));
  std::uint32_t written = 0;
  bool wrote = printer->write(bytes.data(), count, written);
  printer->end_page();
  printer->end_document();
  printer->close();
  if (wrote && written == bytes.size()) return ok();
  return fail(fmt::format("Failed to write all raw bytes to printer '{}' (wrote {}/{} bytes).", name, written,
                          bytes.size()));
}

Status deliver_tcp(const TcpTarget& target, std::span<const std::uint8_t> bytes, platform::Platform& p) {
  auto text = tcp_address_text(target);
  auto address = p.network.parse_address(text);
  if (!address) return fail(fmt::format("Invalid address {}: {}", text, address.error()));
  auto connection = p.network.connect(*address, connect_timeout);
  if (!connection) return fail(fmt::format("Failed to connect to printer at {}: {}", text, connection.error()));

  std::size_t offset = 0;
  while (offset < bytes.size()) {
    auto outcome = (*connection)->send(bytes.data() + offset, std::min(bytes.size() - offset, max_send));
    if (outcome.interrupted) continue;
    if (outcome.error) return fail(fmt::format("Failed to send data: {}", *outcome.error));
    if (outcome.accepted == 0) return fail("Failed to send data: failed to write whole buffer");
    offset += outcome.accepted;
  }
  return ok();
}

Status deliver_serial(const SerialTarget& target, std::span<const std::uint8_t> bytes, platform::Platform& p) {
  auto base = base_port_name(target);
  auto baud = effective_baud_rate(target);
  auto port = p.serial.open(base, platform::SerialSettings{baud, serial_timeout});
  if (!port) {
    return fail(fmt::format(
        "Failed to open port '{}' at {} baud: {}. Make sure the printer is turned ON and within Bluetooth range.",
        base, baud, port.error()));
  }
  // Many Bluetooth and USB adapters only pass data once the modem lines are up.
  (void)(*port)->set_dtr(true);
  (void)(*port)->set_rts(true);
  std::this_thread::sleep_for(settle_before_write);

  // Small paced chunks keep slow printers' receive buffers from overflowing.
  for (std::size_t offset = 0; offset < bytes.size(); offset += serial_chunk) {
    auto size = std::min(serial_chunk, bytes.size() - offset);
    auto written = (*port)->write_all(bytes.data() + offset, size);
    if (!written) {
      return fail(fmt::format("Failed to send data to '{}': {}. Check printer power and Bluetooth connection.", base,
                              written.error()));
    }
    std::this_thread::sleep_for(pause_after_chunk);
  }
  auto flushed = (*port)->flush();
  if (!flushed) return fail(fmt::format("Failed to flush port '{}': {}", base, flushed.error()));
  std::this_thread::sleep_for(settle_after_flush);
  return ok();
}

}  // namespace

Status deliver_raw(const PrintTarget& target, std::span<const std::uint8_t> bytes, platform::Platform& platform) {
  return std::visit(
      [&](const auto& t) -> Status {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, SpoolerTarget>) return deliver_spooler(t, bytes, platform);
        if constexpr (std::is_same_v<T, TcpTarget>) return deliver_tcp(t, bytes, platform);
        if constexpr (std::is_same_v<T, SerialTarget>) return deliver_serial(t, bytes, platform);
      },
      target);
}

}  // namespace tarvik::printer
