/*
 * Lets a second start on a port learn the address of the studio already serving it. Both sides
 * derive the meeting point's name from the port, and the reply is built once, when the desk is
 * made.
 */
#include "app/serve/running_studio.h"

#include "app/instance/instance_desk.h"
#include "app/instance/studio_instance.h"

namespace tarvik::app {
namespace {

class AnsweringDesk final : public AddressDesk {
 public:
  // The lambda owns its reply, so `address` need not outlive the constructor.
  AnsweringDesk(std::unique_ptr<platform::InstanceListener> listener, const std::string& address)
      : desk_(std::move(listener), [reply = serve_address_reply(address)](const std::string&) { return reply; }) {}

 private:
  InstanceDesk desk_;
};

}  // namespace

std::unique_ptr<AddressDesk> announce_address(int port, const std::string& address) {
  auto claim = platform::claim_instance(serve_instance_name(port));
  if (!claim || !claim.value()) return nullptr;
  return std::make_unique<AnsweringDesk>(std::move(claim).value(), address);
}

std::optional<std::string> announced_address(int port) {
  // The desk ignores the request's text, so an empty object is enough.
  auto reply = platform::ask_instance(serve_instance_name(port), "{}");
  if (!reply) return std::nullopt;
  return read_serve_address(reply.value());
}

}  // namespace tarvik::app
