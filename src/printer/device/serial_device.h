#pragma once

// A serial port: a USB adapter, a Bluetooth SPP link or a plain serial line,
// named by the port text up to its first space. Jobs are paced in small chunks
// and flushed; the probe opens the port and closes it; questions are asked on
// the open port.

#include "printer/device/device.h"

namespace tarvik::printer {

class SerialDevice final : public Device {
 public:
  explicit SerialDevice(SerialTarget target) : target_(std::move(target)) {}

  std::string lane_key() const override;
  std::string display_name() const override;
  std::optional<Pacing> pacing() const override;
  Result<std::unique_ptr<Channel>> open(platform::Platform& platform, const OpenTimes& times,
                                        std::size_t job_size) override;
  Result<ConnectionDiagnostic> probe(platform::Platform& platform) override;
  Result<PrinterStatus> status(platform::Platform& platform, label::PrinterLanguage language) override;
  Result<PrinterIdentity> identify(platform::Platform& platform) override;

  static std::vector<PrinterDevice> list(platform::Platform& platform);

 private:
  SerialTarget target_;
};

}  // namespace tarvik::printer
