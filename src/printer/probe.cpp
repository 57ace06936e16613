/*
 * Tries to reach a printer and turns the outcome into a diagnostic worded for the user. The
 * target's type picks the overload: TCP looks the printer up and connects, serial opens the port,
 * and the spooler overload only counts queued jobs. A connection or port opened here is dropped
 * before the result is built, so a probe keeps nothing open.
 */
#include "printer/probe.h"

#include <chrono>

#include <fmt/format.h>

#include "printer/connection.h"
#include "printer/printer_address.h"
#include "printer/queue.h"

namespace tarvik::printer {

namespace {

// Shorter than delivery's time-outs: a probe only asks whether something is there.
constexpr std::chrono::milliseconds tcp_probe_timeout{2000};
constexpr std::chrono::milliseconds serial_probe_timeout{2500};

Result<ConnectionDiagnostic> probe(const TcpTarget& target, platform::Platform& platform) {
  std::string text = tcp_address_text(target);
  // A text that can be no printer's address is the caller's mistake, not the printer's state.
  if (auto form = check_printer_address(target.ip); !form) return std::move(form).take_error();
  auto addresses = find_tcp_printer(target, platform);
  // From here on a failure is a finding about the printer, so it travels as a successful result
  // with `reachable` false and the error text inside.
  if (!addresses) return ConnectionDiagnostic{false, 0, "TCP Connection Failed", addresses.error()};
  auto connection = connect_first(*addresses, tcp_probe_timeout, platform);
  if (!connection) return ConnectionDiagnostic{false, 0, "TCP Connection Failed", connection.error()};
  connection->reset();  // close at once, nothing sent
  return ConnectionDiagnostic{true, 0, fmt::format("TCP Printer connected at {}", text), std::nullopt};
}

Result<ConnectionDiagnostic> probe(const SpoolerTarget& target, platform::Platform& platform) {
  auto jobs = list_queue(target.printer_name, platform);
  if (jobs.empty()) return ConnectionDiagnostic{true, 0, "Spooler Ready (0 queued jobs)", std::nullopt};
  // The listing stops at max_listed_jobs, so 35 waiting jobs are reported as 20.
  auto n = static_cast<std::uint32_t>(jobs.size());
  return ConnectionDiagnostic{
      true, n, fmt::format("Online with {} pending/stuck print job(s)", n),
      fmt::format("Queue has {} job(s) waiting. Click 'Clear Queue' if printing is blocked.", n)};
}

Result<ConnectionDiagnostic> probe(const SerialTarget& target, platform::Platform& platform) {
  std::string base = base_port_name(target);
  std::uint32_t baud = effective_baud_rate(target);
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
  // Success shows the port name as the target gives it; the failure text above names the base port
  // that was tried.
  return ConnectionDiagnostic{true, 0, fmt::format("Port {} is OPEN & ready (Baud: {})", target.port_name, baud),
                              std::nullopt};
}

}  // namespace

json::Json to_json(const ConnectionDiagnostic& diagnostic) {
  json::Json out = json::Json::object();
  out["reachable"] = diagnostic.reachable;
  out["jobCount"] = diagnostic.job_count;
  out["statusText"] = diagnostic.status_text;
  // The key is written either way, so a reader can tell "no error" by null without testing for a
  // missing key.
  out["error"] = diagnostic.error ? json::Json(*diagnostic.error) : json::Json(nullptr);
  return out;
}

Result<ConnectionDiagnostic> probe_printer_connection(const PrintTarget& target, platform::Platform& platform) {
  // Each alternative of PrintTarget needs its own `probe` overload above, as the visitor is
  // compiled for every one of them.
  return std::visit([&](const auto& t) { return probe(t, platform); }, target);
}

}  // namespace tarvik::printer
