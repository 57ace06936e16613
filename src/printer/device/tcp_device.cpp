#include "printer/device/tcp_device.h"

#include <algorithm>

#include <fmt/format.h>

#include "printer/printer_address.h"

namespace tarvik::printer {

namespace {

using namespace std::chrono_literals;

constexpr std::size_t max_send = 2147483647;
// Shorter than delivery's time-out: a probe only asks whether something is there.
constexpr auto tcp_probe_timeout = 2000ms;

// The addresses to try: the numeric address, or what the host name resolves
// to. Fails with the address check's text or "Could not find the printer
// 'NAME'"; nothing is sent on the network for a refused address.
Result<std::vector<platform::SocketAddress>> find_printer(const TcpTarget& target, platform::Platform& platform) {
  auto form = check_printer_address(target.ip);
  if (!form) return std::move(form).take_error();
  if (*form != AddressForm::host_name) {
    auto address = platform.network.parse_address(tcp_address_text(target));
    if (!address) return fail(fmt::format("{} is not an IP address or a host name", target.ip));
    return std::vector<platform::SocketAddress>{std::move(*address)};
  }
  if (is_reserved_invalid_name(target.ip)) return fail(printer_not_found_text(target.ip));
  auto found = platform.network.resolve(target.ip, target.port);
  if (!found) return fail(printer_not_found_text(target.ip));
  return found;
}

// The first of `addresses` that connects within `timeout`; fails with the
// system text of the last attempt.
Result<std::unique_ptr<platform::Connection>> connect_first(const std::vector<platform::SocketAddress>& addresses,
                                                            std::chrono::milliseconds timeout,
                                                            platform::Platform& platform) {
  // One time-out for the whole list: a name with a dead first address still
  // answers within the time a numeric address would.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string last_error = "connection timed out";
  for (const auto& address : addresses) {
    auto left = &address == &addresses.front()
                    ? timeout
                    : std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    auto connection = platform.network.connect(address, left);
    if (connection) return connection;
    last_error = connection.error();
  }
  return fail(std::move(last_error));
}

class TcpConnection final : public Channel {
 public:
  explicit TcpConnection(std::unique_ptr<platform::Connection> connection) : connection_(std::move(connection)) {}

  // Goes on after partial and interrupted sends.
  Status write(std::span<const std::uint8_t> bytes) override {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
      auto outcome = connection_->send(bytes.data() + offset, std::min(bytes.size() - offset, max_send));
      if (outcome.interrupted) continue;
      if (outcome.error) return fail(fmt::format("Failed to send data: {}", *outcome.error));
      if (outcome.accepted == 0) return fail("Failed to send data: failed to write whole buffer");
      offset += outcome.accepted;
    }
    return ok();
  }

  Result<platform::Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) override {
    return connection_->read(max_bytes, timeout);
  }

  Status finish() override {
    connection_.reset();  // no shutdown handshake, no reply read
    return ok();
  }

 private:
  std::unique_ptr<platform::Connection> connection_;
};

}  // namespace

std::string TcpDevice::lane_key() const { return "tcp:" + tcp_address_text(target_); }

std::string TcpDevice::display_name() const { return tcp_address_text(target_); }

Result<std::unique_ptr<Channel>> TcpDevice::open(platform::Platform& platform, const OpenTimes& times, std::size_t) {
  auto addresses = find_printer(target_, platform);
  if (!addresses) return std::move(addresses).take_error();
  auto connection = connect_first(*addresses, times.connect, platform);
  if (!connection) {
    return fail(fmt::format("Failed to connect to printer at {}: {}", tcp_address_text(target_), connection.error()));
  }
  return std::unique_ptr<Channel>(std::make_unique<TcpConnection>(std::move(connection).value()));
}

Result<ConnectionDiagnostic> TcpDevice::probe(platform::Platform& platform) {
  std::string text = tcp_address_text(target_);
  // A text that can be no printer's address is the caller's mistake, not the printer's state.
  if (auto form = check_printer_address(target_.ip); !form) return std::move(form).take_error();
  auto addresses = find_printer(target_, platform);
  if (!addresses) return ConnectionDiagnostic{false, 0, "TCP Connection Failed", addresses.error()};
  auto connection = connect_first(*addresses, tcp_probe_timeout, platform);
  if (!connection) return ConnectionDiagnostic{false, 0, "TCP Connection Failed", connection.error()};
  connection->reset();  // close at once, nothing sent
  return ConnectionDiagnostic{true, 0, fmt::format("TCP Printer connected at {}", text), std::nullopt};
}

Result<PrinterStatus> TcpDevice::status(platform::Platform& platform, label::PrinterLanguage language) {
  auto channel = open(platform, status_open_times, 0);
  if (!channel) return std::move(channel).take_error();
  return ask_status(**channel, language, [&](const std::string& reason) {
    return fmt::format("Failed to read the status of the printer at {}: {}", tcp_address_text(target_), reason);
  });
}

Result<PrinterIdentity> TcpDevice::identify(platform::Platform& platform) {
  auto channel = open(platform, identify_open_times, 0);
  if (!channel) return std::move(channel).take_error();
  return identify_over(**channel);
}

}  // namespace tarvik::printer
