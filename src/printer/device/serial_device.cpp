#include "printer/device/serial_device.h"

#include <thread>

#include <fmt/format.h>

#include "printer/port_devices.h"

namespace tarvik::printer {

namespace {

using namespace std::chrono_literals;

// Small paced chunks keep slow printers' receive buffers from overflowing.
constexpr Pacing job_pacing{128, 20ms};
constexpr auto settle_before_write = 50ms;
constexpr auto settle_after_flush = 100ms;
// Shorter than delivery's time-out: a probe only asks whether something is there.
constexpr auto serial_probe_timeout = 2500ms;

class SerialSession final : public Channel {
 public:
  SerialSession(std::unique_ptr<platform::SerialPort> port, std::string name)
      : port_(std::move(port)), name_(std::move(name)) {}

  Status write(std::span<const std::uint8_t> bytes) override {
    auto written = port_->write_all(bytes.data(), bytes.size());
    if (!written) {
      return fail(fmt::format("Failed to send data to '{}': {}. Check printer power and Bluetooth connection.", name_,
                              written.error()));
    }
    return ok();
  }

  Result<platform::Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) override {
    return port_->read(max_bytes, timeout);
  }

  Status finish() override {
    auto flushed = port_->flush();
    if (!flushed) {
      port_.reset();
      return fail(fmt::format("Failed to flush port '{}': {}", name_, flushed.error()));
    }
    std::this_thread::sleep_for(settle_after_flush);
    port_.reset();
    return ok();
  }

 private:
  std::unique_ptr<platform::SerialPort> port_;
  std::string name_;  // the base port name the port was opened by
};

}  // namespace

std::string SerialDevice::lane_key() const { return "serial:" + base_port_name(target_); }

// The whole port text, remark included: it tells the user which port was meant.
std::string SerialDevice::display_name() const { return target_.port_name; }

std::optional<Pacing> SerialDevice::pacing() const { return job_pacing; }

// The base port at the effective baud rate, with DTR and RTS raised and the line let settle.
Result<std::unique_ptr<Channel>> SerialDevice::open(platform::Platform& platform, const OpenTimes& times,
                                                    std::size_t) {
  auto base = base_port_name(target_);
  auto baud = effective_baud_rate(target_);
  auto port = platform.serial.open(base, platform::SerialSettings{baud, times.write});
  if (!port) {
    return fail(fmt::format(
        "Failed to open port '{}' at {} baud: {}. Make sure the printer is turned ON and within Bluetooth range.",
        base, baud, port.error()));
  }
  // Many Bluetooth and USB adapters only pass data once the modem lines are up.
  (void)(*port)->set_dtr(true);
  (void)(*port)->set_rts(true);
  std::this_thread::sleep_for(settle_before_write);
  return std::unique_ptr<Channel>(std::make_unique<SerialSession>(std::move(port).value(), base));
}

Result<ConnectionDiagnostic> SerialDevice::probe(platform::Platform& platform) {
  std::string base = base_port_name(target_);
  std::uint32_t baud = effective_baud_rate(target_);
  auto port = platform.serial.open(base, platform::SerialSettings{baud, serial_probe_timeout});
  if (!port) {
    return ConnectionDiagnostic{
        false, 0, "Bluetooth / Serial device offline",
        fmt::format("Cannot open port '{}': {}. Make sure the printer is turned on and paired.", base, port.error())};
  }
  // Some adapters only wake the remote side once the modem lines are up.
  (void)(*port)->set_dtr(true);
  (void)(*port)->set_rts(true);
  port->reset();
  return ConnectionDiagnostic{true, 0, fmt::format("Port {} is OPEN & ready (Baud: {})", target_.port_name, baud),
                              std::nullopt};
}

Result<PrinterStatus> SerialDevice::status(platform::Platform& platform, label::PrinterLanguage language) {
  auto channel = open(platform, status_open_times, 0);
  if (!channel) return std::move(channel).take_error();
  return ask_status(**channel, language, [&](const std::string& reason) {
    return fmt::format("Failed to read the status from '{}': {}", base_port_name(target_), reason);
  });
}

Result<PrinterIdentity> SerialDevice::identify(platform::Platform& platform) {
  auto channel = open(platform, identify_open_times, 0);
  if (!channel) return std::move(channel).take_error();
  return identify_over(**channel);
}

std::vector<PrinterDevice> SerialDevice::list(platform::Platform& platform) { return port_devices(platform); }

}  // namespace tarvik::printer
