#pragma once

// A printer on the network, reached over TCP at a numeric address or a host
// name. A job is the bytes sent on one connection, closed after the last; the
// probe connects and closes; questions are asked on the connection.

#include "printer/device/device.h"

namespace tarvik::printer {

class TcpDevice final : public Device {
 public:
  explicit TcpDevice(TcpTarget target) : target_(std::move(target)) {}

  std::string lane_key() const override;
  std::string display_name() const override;
  Result<std::unique_ptr<Channel>> open(platform::Platform& platform, const OpenTimes& times,
                                        std::size_t job_size) override;
  Result<ConnectionDiagnostic> probe(platform::Platform& platform) override;
  Result<PrinterStatus> status(platform::Platform& platform, label::PrinterLanguage language) override;
  Result<PrinterIdentity> identify(platform::Platform& platform) override;

 private:
  TcpTarget target_;
};

}  // namespace tarvik::printer
