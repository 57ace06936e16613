#pragma once

// A loopback TCP "printer" for tests: listens on 127.0.0.1 (or ::1) on an
// ephemeral port and records every connection's bytes, until the peer closes,
// as one job. Paced, it reads like a slow printer: at most `bytes_per_second`,
// through a small receive buffer, so the sender waits on it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvik::testing {

class CapturePrinter {
 public:
  // Starts listening at once; ok() tells whether it could.
  explicit CapturePrinter(bool ipv6 = false, std::size_t bytes_per_second = 0);
  ~CapturePrinter();
  CapturePrinter(const CapturePrinter&) = delete;
  CapturePrinter& operator=(const CapturePrinter&) = delete;

  bool ok() const { return listen_fd_ >= 0; }
  const std::string& error() const { return error_; }
  std::uint16_t port() const { return port_; }
  // "127.0.0.1" or "[::1]", ready to join with ":" and the port.
  std::string host_text() const { return ipv6_ ? "[::1]" : "127.0.0.1"; }

  // Called with each finished job (from the printer's thread), e.g. to write it to a file.
  void on_job(std::function<void(const std::string&)> callback);

  // A printer out of paper: each connection stops reading once it holds this
  // many bytes (set before the job connects).
  void stop_reading_after(std::size_t bytes);
  // Answers the status query <ESC>!?, sent alone on a connection, with `byte`.
  void answer_status(std::uint8_t byte);
  // Bytes received so far on all connections, finished or not.
  std::size_t bytes_received() const;

  // Waits until at least n jobs have finished; false on time-out.
  bool wait_for_jobs(std::size_t n, std::chrono::milliseconds timeout);
  std::vector<std::string> jobs() const;
  std::size_t connections() const;

  // Stops accepting, ends open connections and joins the threads. Idempotent.
  void stop();

 private:
  void accept_loop();
  void serve(int fd);

  bool ipv6_;
  std::size_t pace_;
  std::size_t stall_after_ = 0;
  int status_byte_ = -1;
  std::size_t received_ = 0;
  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::string error_;
  std::thread acceptor_;
  std::vector<std::thread> workers_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> jobs_;
  std::size_t connections_ = 0;
  std::function<void(const std::string&)> callback_;
  bool stopped_ = false;
};

}  // namespace tarvik::testing
