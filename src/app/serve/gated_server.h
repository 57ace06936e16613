#pragma once

// httplib's server as browser mode runs it. httplib gives each accepted
// connection a worker that then waits on it, so a few dozen idle or half-sent
// connections, which need no key, would hold every worker. Here a connection
// waits at a ConnectionGate until its request head has come, takes a worker for
// that one request, and goes back to the gate if it stays open: the workers only
// ever serve whole requests.

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string_view>

#include "app/serve/connection_gate.h"
#include "app/serve/request_limits.h"

namespace tarvik::app {

class GatedServer : public httplib::Server {
 public:
  GatedServer(const RequestLimits& limits, std::size_t workers);
  ~GatedServer() override;

  // The head of the request being answered on the calling thread, exactly as it
  // came, for checks that httplib's reading of the headers would blur; empty
  // outside an answer.
  static std::string_view current_head();

 private:
  class Admission;

  // httplib calls this for each accepted connection, through the task queue
  // Admission gives it, on its accepting thread: the connection goes to the gate.
  bool process_and_close_socket(socket_t sock) override;
  void answer(WaitingConnection connection);
  void open_gate();
  void close_gate();

  RequestLimits limits_;
  std::size_t worker_count_;
  std::unique_ptr<httplib::ThreadPool> workers_;
  std::unique_ptr<ConnectionGate> gate_;
  std::atomic<std::size_t> queued_{0};
};

}  // namespace tarvik::app
