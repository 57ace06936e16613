#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/instance_channel.h"

namespace tarvik::app {

// Answers the requests of later starts on a thread of its own, for as long as
// it lives. `answer` runs on that thread.
class InstanceDesk {
 public:
  using Answer = std::function<std::string(const std::string& request)>;

  InstanceDesk(std::unique_ptr<platform::InstanceListener> listener, Answer answer)
      : listener_(std::move(listener)), answer_(std::move(answer)), thread_([this] { run(); }) {}
  InstanceDesk(const InstanceDesk&) = delete;
  InstanceDesk& operator=(const InstanceDesk&) = delete;
  ~InstanceDesk() {
    stop_ = true;
    thread_.join();
  }

 private:
  void run() {
    while (!stop_) {
      if (listener_->wait(200)) listener_->answer_one(answer_);
    }
  }

  std::unique_ptr<platform::InstanceListener> listener_;
  Answer answer_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tarvik::app
