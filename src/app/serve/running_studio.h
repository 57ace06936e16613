#pragma once

// Browser mode tells a second start on its port where it is: the address with the
// run's key, only to processes of the same user.

#include <memory>
#include <optional>
#include <string>

namespace tarvik::app {

class AddressDesk {
 public:
  virtual ~AddressDesk() = default;
};

// Answers with `address` until the returned desk is destroyed; null when another
// process already answers for the port or no meeting point could be made.
std::unique_ptr<AddressDesk> announce_address(int port, const std::string& address);

// The address the studio serving `port` announces, if one does.
std::optional<std::string> announced_address(int port);

}  // namespace tarvik::app
