#pragma once

// A queue of the system's print spooler. A job is one RAW document; the probe
// looks at the queue; the status cannot be asked, since a queue passes nothing
// back; identification reads the queue's texts in the system's printer list.

#include "printer/device/device.h"

namespace tarvik::printer {

class SpoolerDevice final : public Device {
 public:
  explicit SpoolerDevice(SpoolerTarget target) : target_(std::move(target)) {}

  std::string lane_key() const override;
  std::string display_name() const override;
  Result<std::unique_ptr<Channel>> open(platform::Platform& platform, const OpenTimes& times,
                                        std::size_t job_size) override;
  Result<ConnectionDiagnostic> probe(platform::Platform& platform) override;
  Result<PrinterStatus> status(platform::Platform& platform, label::PrinterLanguage language) override;
  Result<PrinterIdentity> identify(platform::Platform& platform) override;

  static std::vector<PrinterDevice> list(platform::Platform& platform);

 private:
  SpoolerTarget target_;
};

}  // namespace tarvik::printer
