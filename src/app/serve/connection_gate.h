#pragma once

// Where browser mode's connections wait until a whole request head has come:
// one thread watches them all, so a connection that sends nothing, or half a
// request line, costs a socket and no worker. A head that does not come within
// its deadline, or grows past its bound, ends the connection; when more than
// `max_waiting` wait, the one that has waited longest is sent away first.
// Connections that were given their last answer wait here too while they close.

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

  // From any thread: the gate owns the connection, to wait for its next head.
  // After stop(), it is closed.
  void admit(WaitingConnection connection);

  // From any thread, once the last answer is written: the sending half is shut,
  // and what the peer still sends is dropped until it closes or the linger is
  // over, so that the answer reaches it rather than a reset.
  void close_after_answer(socket_t sock);

  // Closes every connection at the gate and ends its thread.
  void stop();

 private:
  struct Waiting {
    WaitingConnection connection;
    std::chrono::steady_clock::time_point deadline;
    bool closing = false;
    std::size_t dropped = 0;
  };

  void run();
  // Takes the connections admitted since the last round; false once stopped.
  bool take_arrivals(std::vector<Waiting>& waiting);
  // Reads what a connection sent: true when it has left the gate.
  bool read_more(Waiting& waiting);
  // A head that came whole leaves the gate (true); one too large is refused.
  bool look_at_head(Waiting& waiting);
  void answer_last(Waiting& waiting, const std::string& answer);
  void admit_one(Waiting waiting);

  RequestLimits limits_;
  OnHead on_head_;
  socket_t wake_ = INVALID_SOCKET;
  std::mutex mutex_;
  std::vector<Waiting> arrivals_;
  bool stopped_ = false;
  std::thread thread_;
};

}  // namespace tarvik::app
