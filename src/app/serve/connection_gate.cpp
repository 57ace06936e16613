#include "app/serve/connection_gate.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/serve/request_head.h"
#include "app/serve/socket_io.h"

namespace tarvik::app {

namespace {

using Clock = std::chrono::steady_clock;

// Without a wake socket (none could be opened) the gate looks at new arrivals this often.
constexpr int unwoken_round_ms = 20;

std::string gate_answer(int status, std::string_view reason, std::string_view text) {
  return fmt::format(
      "HTTP/1.1 {} {}\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
      status, reason, text.size(), text);
}

const std::string& head_too_large() {
  static const std::string answer = gate_answer(431, "Request Header Fields Too Large",
                                                "The request's head is larger than browser mode takes");
  return answer;
}

const std::string& head_too_late() {
  static const std::string answer = gate_answer(408, "Request Timeout", "The request's head did not come in time");
  return answer;
}

}  // namespace

ConnectionGate::ConnectionGate(const RequestLimits& limits, OnHead on_head)
    : limits_(limits), on_head_(std::move(on_head)), wake_(open_wake_socket()), thread_([this] { run(); }) {}

ConnectionGate::~ConnectionGate() {
  stop();
  if (wake_ != INVALID_SOCKET) close_connection(wake_);
}

void ConnectionGate::admit_one(Waiting waiting) {
  socket_t sock = waiting.connection.sock;
  bool taken = false;
  {
    std::lock_guard lock(mutex_);
    if (!stopped_) {
      arrivals_.push_back(std::move(waiting));
      taken = true;
    }
  }
  if (!taken) close_connection(sock);
  else if (wake_ != INVALID_SOCKET) send_wake(wake_);
}

void ConnectionGate::admit(WaitingConnection connection) { admit_one({std::move(connection), {}, false, 0}); }

void ConnectionGate::close_after_answer(socket_t sock) {
  shut_sending(sock);
  admit_one({{sock, {}, 0}, {}, true, 0});
}

void ConnectionGate::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
  }
  if (wake_ != INVALID_SOCKET) send_wake(wake_);
  thread_.join();
  std::lock_guard lock(mutex_);
  for (auto& waiting : arrivals_) close_connection(waiting.connection.sock);
  arrivals_.clear();
}

void ConnectionGate::answer_last(Waiting& waiting, const std::string& answer) {
  send_without_waiting(waiting.connection.sock, answer);
  shut_sending(waiting.connection.sock);
  waiting.closing = true;
  waiting.deadline = Clock::now() + limits_.linger;
}

bool ConnectionGate::look_at_head(Waiting& waiting) {
  auto head = find_request_head(waiting.connection.received, limits_.max_head);
  if (head.state == HeadState::complete) {
    on_head_(std::move(waiting.connection));
    return true;
  }
  if (head.state == HeadState::too_large) answer_last(waiting, head_too_large());
  return false;
}

bool ConnectionGate::take_arrivals(std::vector<Waiting>& waiting) {
  std::vector<Waiting> arrived;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return false;
    arrived.swap(arrivals_);
  }
  auto now = Clock::now();
  for (auto& w : arrived) {
    if (w.closing) {
      w.deadline = now + limits_.linger;
    } else {
      bool idle = w.connection.answered > 0 && w.connection.received.empty();
      w.deadline = now + (idle ? limits_.keep_alive : limits_.head_deadline);
      // A kept-alive connection may come back with its next request, or part of it, already read.
      if (look_at_head(w)) continue;
    }
    waiting.push_back(std::move(w));
  }
  return true;
}

bool ConnectionGate::read_more(Waiting& waiting) {
  WaitingConnection& connection = waiting.connection;
  char bytes[4096];
  auto n = receive_some(connection.sock, bytes, sizeof bytes);
  if (n <= 0) {
    close_connection(connection.sock);
    return true;
  }
  if (waiting.closing) {
    waiting.dropped += static_cast<std::size_t>(n);
    if (waiting.dropped <= limits_.max_linger_bytes) return false;
    close_connection(connection.sock);
    return true;
  }
  // A kept-alive connection's next request has begun: its head has the full time.
  if (connection.received.empty() && connection.answered > 0) waiting.deadline = Clock::now() + limits_.head_deadline;
  connection.received.append(bytes, static_cast<std::size_t>(n));
  return look_at_head(waiting);
}

void ConnectionGate::run() {
  std::vector<Waiting> waiting;
  std::vector<socket_t> sockets;
  std::vector<bool> ready;
  while (take_arrivals(waiting)) {
    auto now = Clock::now();
    int timeout_ms = -1;
    for (const auto& w : waiting) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(w.deadline - now).count();
      left = std::max<long long>(left, 0);
      if (timeout_ms < 0 || left < timeout_ms) timeout_ms = static_cast<int>(left);
    }
    // Over the bound, what has already come is read before the longest-waiting are sent away.
    if (waiting.size() > limits_.max_waiting) timeout_ms = 0;
    if (wake_ == INVALID_SOCKET && (timeout_ms < 0 || timeout_ms > unwoken_round_ms)) timeout_ms = unwoken_round_ms;

    sockets.clear();
    const std::size_t first = wake_ != INVALID_SOCKET ? 1 : 0;
    if (first) sockets.push_back(wake_);
    for (const auto& w : waiting) sockets.push_back(w.connection.sock);
    wait_for_input(sockets, ready, timeout_ms);
    if (first && ready[0]) take_wake(wake_);

    now = Clock::now();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      Waiting& w = waiting[i];
      bool gone = false;
      if (ready[first + i]) {
        gone = read_more(w);
      } else if (now >= w.deadline) {
        if (w.closing || w.connection.received.empty()) {
          close_connection(w.connection.sock);
          gone = true;
        } else {
          answer_last(w, head_too_late());
        }
      }
      if (!gone) {
        if (kept != i) waiting[kept] = std::move(w);
        ++kept;
      }
    }
    waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(kept), waiting.end());

    if (waiting.size() > limits_.max_waiting) {
      auto excess = static_cast<std::ptrdiff_t>(waiting.size() - limits_.max_waiting);
      for (auto it = waiting.begin(); it != waiting.begin() + excess; ++it) close_connection(it->connection.sock);
      waiting.erase(waiting.begin(), waiting.begin() + excess);
    }
  }
  for (auto& w : waiting) close_connection(w.connection.sock);
}

}  // namespace tarvik::app
