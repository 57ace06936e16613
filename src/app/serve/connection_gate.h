#pragma once

// Where browser mode's connections wait until a whole request head has come:
// one thread watches them all, so a connection that sends nothing, or half a
// request line, costs a socket and no worker. A head that does not come within
// its deadline, or grows past its bound, ends the connection; when more than
// `max_waiting` wait, the one that has waited longest is sent away first.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/serve/request_limits.h"

namespace tarvik::app {

// A connection and what it sent so far; `answered` counts the requests it was
// answered before (0 for a new connection).
struct WaitingConnection {
  socket_t sock = INVALID_SOCKET;
  std::string received;
  std::size_t answered = 0;
};

class ConnectionGate {
 public:
  // Called on the gate's thread with each connection whose head has come
  // (`received` begins with it); it owns the connection from then on.
  using OnHead = std::function<void(WaitingConnection)>;

  ConnectionGate(const RequestLimits& limits, OnHead on_head);
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;
  ~ConnectionGate();

  // From any thread: the gate owns the connection. After stop(), it is closed.
  void admit(WaitingConnection connection);

  // Closes every waiting connection and ends the gate's thread.
  void stop();

 private:
  struct Waiting {
    WaitingConnection connection;
    std::chrono::steady_clock::time_point deadline;
  };

  void run();
  // Takes the connections admitted since the last round; false once stopped.
  bool take_arrivals(std::vector<Waiting>& waiting);
  // What a connection's new bytes mean: true when it has left the gate.
  bool read_more(Waiting& waiting);

  RequestLimits limits_;
  OnHead on_head_;
  socket_t wake_ = INVALID_SOCKET;
  std::mutex mutex_;
  std::vector<WaitingConnection> arrivals_;
  bool stopped_ = false;
  std::thread thread_;
};

}  // namespace tarvik::app
