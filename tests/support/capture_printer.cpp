/*
 * Plays a network printer on a loopback port. One thread accepts connections and starts a worker
 * for each; a worker gathers the bytes until the peer closes and files them as one job. The mutex
 * guards what the threads and the test share, and a condition variable announces finished jobs. A
 * pipe wakes all threads for shutdown. Settings for stalling and status answers are copied when a
 * worker starts, so they have to be set before the connection is made.
 */
#include "support/capture_printer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace tarvik::testing {

namespace {

// The kernel's smallest: the sender finds the window full after a few kilobytes.
constexpr int paced_receive_buffer = 2048;

}  // namespace

CapturePrinter::CapturePrinter(bool ipv6, std::size_t bytes_per_second) : ipv6_(ipv6), pace_(bytes_per_second) {
  if (pipe2(wake_, O_CLOEXEC) != 0) {
    error_ = std::strerror(errno);
    return;
  }
  int fd = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return;
  }
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Set before listening, so accepted connections start with it and advertise a small window.
  if (pace_ > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &paced_receive_buffer, sizeof paced_receive_buffer);
  sockaddr_storage storage{};
  socklen_t length;
  if (ipv6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
    a->sin6_family = AF_INET6;
    a->sin6_addr = in6addr_loopback;
    length = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&storage);
    a->sin_family = AF_INET;
    a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof *a;
  }
  // The port in `storage` is 0, so bind picks a free one and getsockname writes it back.
  if (bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
    error_ = std::strerror(errno);
    close(fd);
    return;
  }
  port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  listen_fd_ = fd;
  // Started last, when the listening socket and the wake pipe it polls are ready.
  acceptor_ = std::thread([this] { accept_loop(); });
}

CapturePrinter::~CapturePrinter() {
  // The threads must be joined before the descriptors they poll are closed.
  stop();
  if (listen_fd_ >= 0) close(listen_fd_);
  for (int fd : wake_)
    if (fd >= 0) close(fd);
}

void CapturePrinter::on_job(std::function<void(const std::string&)> callback) {
  std::lock_guard lock(mutex_);
  callback_ = std::move(callback);
}

void CapturePrinter::accept_loop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The wake byte is not read, so the pipe stays readable and one write reaches every thread.
    if (fds[1].revents) return;
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    ++connections_;
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

void CapturePrinter::stop_reading_after(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  stall_after_ = bytes;
}

void CapturePrinter::answer_status(std::uint8_t byte) {
  std::lock_guard lock(mutex_);
  status_byte_ = byte;
}

std::size_t CapturePrinter::bytes_received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void CapturePrinter::serve(int fd) {
  std::string job;
  char buf[65536];
  std::size_t stall_after;
  int status_byte;
  {
    std::lock_guard lock(mutex_);
    stall_after = stall_after_;
    status_byte = status_byte_;
  }
  // Paced: a twentieth of a second's worth per read, then the time it takes.
  std::size_t read_size = pace_ > 0 ? std::clamp<std::size_t>(pace_ / 20, 1, sizeof buf) : sizeof buf;
  for (;;) {
    // Once stalled, the socket is polled for no events; poll still reports an error or full
    // hang-up. `want` is then 0, read returns 0 and the loop ends.
    bool stalled = stall_after > 0 && job.size() >= stall_after;
    pollfd fds[2] = {{fd, static_cast<short>(stalled ? 0 : POLLIN), 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) {
      std::size_t want = read_size;
      // Keeps the job from growing past stall_after, so this subtraction cannot wrap.
      if (stall_after > 0) want = std::min(want, stall_after - job.size());
      ssize_t n = read(fd, buf, want);
      if (n > 0) {
        job.append(buf, static_cast<std::size_t>(n));
        {
          std::lock_guard lock(mutex_);
          received_ += static_cast<std::size_t>(n);
        }
        // Compares everything received so far, so a query behind other data gets no answer. The
        // query stays in the recorded job.
        if (status_byte >= 0 && job == "\x1b!?") {
          char answer = static_cast<char>(status_byte);
          (void)!write(fd, &answer, 1);
        }
        if (pace_ > 0) std::this_thread::sleep_for(std::chrono::microseconds(n * 1000000LL / static_cast<long long>(pace_)));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      break;  // peer closed (or reset): the job is complete
    }
    // Looked at only when the socket has nothing to report, so bytes that already arrived are
    // still read on shutdown.
    if (fds[1].revents) break;
  }
  close(fd);
  std::function<void(const std::string&)> callback;
  {
    std::lock_guard lock(mutex_);
    callback = callback_;
  }
  // Called without the lock, so the callback may use this object's methods, and before the job is
  // filed, so whoever waited for the job finds the callback's work done.
  if (callback) callback(job);
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

bool CapturePrinter::wait_for_jobs(std::size_t n, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return jobs_.size() >= n; });
}

std::vector<std::string> CapturePrinter::jobs() const {
  std::lock_guard lock(mutex_);
  return jobs_;
}

std::size_t CapturePrinter::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

void CapturePrinter::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
  }
  if (wake_[1] >= 0) {
    char c = 1;
    (void)!write(wake_[1], &c, 1);
  }
  // The acceptor adds workers, so it must have ended before the list is taken.
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  // Joined without the lock, which the workers need to file their jobs.
  for (auto& t : workers) t.join();
}

}  // namespace tarvik::testing
