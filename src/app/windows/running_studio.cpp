#include "app/serve/running_studio.h"

namespace tarvik::app {

// No meeting point on Windows yet: a second start reports the busy port.
std::unique_ptr<AddressDesk> announce_address(int, const std::string&) { return nullptr; }

std::optional<std::string> announced_address(int) { return std::nullopt; }

}  // namespace tarvik::app
