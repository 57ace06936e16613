#include "app/serve/gated_server.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/serve/request_head.h"
#include "app/serve/socket_io.h"

namespace tarvik::app {

namespace {

thread_local std::string_view answering_head;
// Set by the post-routing handler when the answer is an error: the request's
// body may be left unread, so the connection ends with the answer.
thread_local bool close_after_answer = false;

const std::string& busy_answer() {
  static const std::string answer = [] {
    std::string_view text = "Browser mode is busy with other requests: retry";
    return fmt::format(
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: {}\r\n"
        "Connection: close\r\n\r\n{}",
        text.size(), text);
  }();
  return answer;
}

// A connection's bytes for httplib: first what the gate already read, then the
// socket, up to `limit` bytes for the one request (httplib's reading of chunked
// bodies and their size lines has no bound of its own).
class GateStream final : public httplib::Stream {
 public:
  GateStream(socket_t sock, std::string received, std::size_t limit, int read_timeout_ms, int write_timeout_ms)
      : sock_(sock),
        buffer_(std::move(received)),
        limit_(limit),
        read_timeout_ms_(read_timeout_ms),
        write_timeout_ms_(write_timeout_ms) {}

  const std::string& received() const { return buffer_; }

  bool is_readable() const override { return offset_ < buffer_.size() || wait_readable(sock_, read_timeout_ms_); }
  bool is_writable() const override { return wait_writable(sock_, write_timeout_ms_); }

  ssize_t read(char* ptr, size_t size) override {
    if (delivered_ >= limit_) return -1;
    size = std::min(size, limit_ - delivered_);
    if (offset_ == buffer_.size()) {
      buffer_.clear();
      offset_ = 0;
      if (!wait_readable(sock_, read_timeout_ms_)) return -1;
      // Large reads (a body) go straight through; small ones (a line at a time) are read ahead.
      if (size >= chunk) {
        auto n = receive_some(sock_, ptr, size);
        if (n > 0) delivered_ += static_cast<std::size_t>(n);
        return static_cast<ssize_t>(n);
      }
      buffer_.resize(chunk);
      auto n = receive_some(sock_, buffer_.data(), chunk);
      buffer_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      if (n <= 0) return static_cast<ssize_t>(n);
    }
    std::size_t n = std::min(size, buffer_.size() - offset_);
    std::memcpy(ptr, buffer_.data() + offset_, n);
    offset_ += n;
    delivered_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    return static_cast<ssize_t>(send_some(sock_, ptr, size));
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { socket_address(sock_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { socket_address(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

  // What was read past the answered request: the start of the next one.
  std::string unread() const { return buffer_.substr(offset_); }

 private:
  static constexpr std::size_t chunk = 4096;
  socket_t sock_;
  std::string buffer_;
  std::size_t offset_ = 0;
  std::size_t limit_;
  std::size_t delivered_ = 0;
  int read_timeout_ms_;
  int write_timeout_ms_;
};

}  // namespace

// Runs each of httplib's tasks (one per accepted connection) at once: each only
// hands its connection to the gate. Its shutdown, after the last accept, closes the gate.
class GatedServer::Admission final : public httplib::TaskQueue {
 public:
  explicit Admission(GatedServer& server) : server_(server) { server_.open_gate(); }
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override { server_.close_gate(); }

 private:
  GatedServer& server_;
};

GatedServer::GatedServer(const RequestLimits& limits, std::size_t workers) : limits_(limits), worker_count_(workers) {
  new_task_queue = [this] { return new Admission(*this); };
  set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.keep_alive).count());
  set_keep_alive_max_count(limits_.max_kept_alive_requests);
  set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.head_deadline).count());
  set_payload_max_length(limits_.max_body);
  set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.status < 400) return;
    res.headers.erase("Keep-Alive");
    res.set_header("Connection", "close");
    close_after_answer = true;
  });
}

GatedServer::~GatedServer() { close_gate(); }

std::string_view GatedServer::current_head() { return answering_head; }

void GatedServer::open_gate() {
  workers_ = std::make_unique<httplib::ThreadPool>(worker_count_);
  gate_ = std::make_unique<ConnectionGate>(limits_, [this](WaitingConnection connection) {
    if (queued_.fetch_add(1) >= limits_.max_queued) {
      queued_.fetch_sub(1);
      send_without_waiting(connection.sock, busy_answer());
      gate_->close_after_answer(connection.sock);
      return;
    }
    workers_->enqueue([this, connection = std::move(connection)]() mutable {
      queued_.fetch_sub(1);
      answer(std::move(connection));
    });
  });
}

void GatedServer::close_gate() {
  // The gate first: what it still holds is closed, and nothing more reaches the workers.
  if (gate_) gate_->stop();
  if (workers_) workers_->shutdown();
  gate_.reset();
  workers_.reset();
}

bool GatedServer::process_and_close_socket(socket_t sock) {
  send_without_delay(sock);
  gate_->admit({sock, {}, 0});
  return true;
}

void GatedServer::answer(WaitingConnection connection) {
  const int timeout_ms = static_cast<int>(limits_.head_deadline.count());
  auto head = find_request_head(connection.received, limits_.max_head);
  // The head, the largest body taken, and as much again as a head for a chunked body's size lines.
  const std::size_t limit = head.length + limits_.max_body + limits_.max_head;
  GateStream stream(connection.sock, std::move(connection.received), limit, timeout_ms, timeout_ms);
  const std::string head_text = stream.received().substr(0, head.length);
  answering_head = head_text;
  close_after_answer = false;
  const bool last = connection.answered + 1 >= limits_.max_kept_alive_requests;
  bool closed = false;
  bool answered = process_request(stream, last, closed, nullptr);
  answering_head = {};
  if (!answered) {
    close_connection(connection.sock);
    return;
  }
  if (closed || last || close_after_answer || svr_sock_ == INVALID_SOCKET) {
    gate_->close_after_answer(connection.sock);
    return;
  }
  gate_->admit({connection.sock, stream.unread(), connection.answered + 1});
}

}  // namespace tarvik::app
