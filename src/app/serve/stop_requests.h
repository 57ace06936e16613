#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tarvik::app {

// While it lives, a request to stop the process (SIGINT or SIGTERM; on Windows
// Ctrl+C, Ctrl+Break or closing the console) calls `stop` once, on a thread of
// its own, whichever thread the request landed on (stop_requests.cpp; a Windows
// one in app/windows). The destructor puts the defaults back.
class StopRequests {
 public:
  explicit StopRequests(std::function<void()> stop);
  ~StopRequests();
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string error_;
};

}  // namespace tarvik::app
