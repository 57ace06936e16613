#include "app/serve/running_studio.h"

#include <poll.h>

#include <atomic>
#include <thread>

#include "app/instance/studio_instance.h"
#include "platform/instance_channel.h"

namespace tarvik::app {
namespace {

class SocketDesk final : public AddressDesk {
 public:
  SocketDesk(std::unique_ptr<platform::InstanceListener> listener, std::string address)
      : listener_(std::move(listener)), reply_(serve_address_reply(address)), thread_([this] { run(); }) {}
  ~SocketDesk() override {
    stop_ = true;
    thread_.join();
  }

 private:
  void run() {
    while (!stop_) {
      pollfd p{listener_->handle(), POLLIN, 0};
      if (::poll(&p, 1, 200) == 1) listener_->answer_one([this](const std::string&) { return reply_; });
    }
  }

  std::unique_ptr<platform::InstanceListener> listener_;
  std::string reply_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<AddressDesk> announce_address(int port, const std::string& address) {
  auto claim = platform::claim_instance(serve_instance_name(port));
  if (!claim || !claim.value()) return nullptr;
  return std::make_unique<SocketDesk>(std::move(claim).value(), address);
}

std::optional<std::string> announced_address(int port) {
  auto reply = platform::ask_instance(serve_instance_name(port), "{}");
  if (!reply) return std::nullopt;
  return read_serve_address(reply.value());
}

}  // namespace tarvik::app
