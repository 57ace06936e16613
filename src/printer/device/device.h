#pragma once

// One printer as its transport reaches it: a spooler queue, a TCP endpoint or a
// serial (Bluetooth) port. Delivery with its pacing, progress tracking, the
// status query, identification and the device list are written once against
// this interface; each transport is one file beside it with its own texts, and
// make_device is the one place that tells the targets apart.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "label/printer_model.h"
#include "platform/platform.h"
#include "printer/device/channel.h"
#include "printer/devices.h"
#include "printer/identify.h"
#include "printer/probe.h"
#include "printer/status.h"
#include "printer/target.h"
#include "util/result.h"

namespace tarvik::printer {

// A job goes out in pieces of `chunk` bytes with `pause` after each.
struct Pacing {
  std::size_t chunk = 0;
  std::chrono::milliseconds pause{0};
};

// Holds only what the target says; every operation is given the platform it
// runs on and releases what it opened before it returns, except open, whose
// channel holds the printer until it is dropped.
class Device {
 public:
  virtual ~Device() = default;

  // The same text for the same printer, and for no other: the print lane.
  virtual std::string lane_key() const = 0;
  // The printer as the user named it.
  virtual std::string display_name() const = 0;
  // How a job is to be paced; none when the transport takes any amount at once.
  virtual std::optional<Pacing> pacing() const { return std::nullopt; }

  // `job_size` is the whole job's length, which a spooler's short-write text names.
  virtual Result<std::unique_ptr<Channel>> open(platform::Platform& platform, const OpenTimes& times,
                                                std::size_t job_size) = 0;
  // Whether anything answers, without printing; fails only for an address
  // that can be no printer's.
  virtual Result<ConnectionDiagnostic> probe(platform::Platform& platform) = 0;
  virtual Result<PrinterStatus> status(platform::Platform& platform, label::PrinterLanguage language) = 0;
  virtual Result<PrinterIdentity> identify(platform::Platform& platform) = 0;
};

std::unique_ptr<Device> make_device(const PrintTarget& target);

// How one transport finds the printers it reaches.
using DeviceListing = std::vector<PrinterDevice> (*)(platform::Platform& platform);

// Spooler queues, then serial ports. TCP printers are typed in by address, so
// that transport lists nothing.
std::span<const DeviceListing> device_listings();

}  // namespace tarvik::printer
