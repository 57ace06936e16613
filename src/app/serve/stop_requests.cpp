/*
 * Turns SIGINT and SIGTERM into one call of `stop` on an ordinary thread. The handler writes a
 * byte to a pipe and the waiter thread blocks reading it, so `stop` is free of the limits on
 * signal handlers. The descriptor is global, so one StopRequests may live at a time.
 */
#include "app/serve/stop_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace tarvik::app {

namespace {

std::atomic<int> stop_signal_fd{-1};

// Signals may land on any thread (the platform's D-Bus worker, an HTTP worker);
// the handler only writes to a pipe.
void on_stop_signal(int) {
  int fd = stop_signal_fd.load();
  if (fd >= 0) {
    char byte = 1;
    [[maybe_unused]] auto written = write(fd, &byte, 1);
  }
}

}  // namespace

struct StopRequests::State {
  int pipe[2] = {-1, -1};
  std::atomic<bool> released{false};
  std::thread waiter;
};

StopRequests::StopRequests(std::function<void()> stop) : state_(std::make_unique<State>()) {
  if (pipe2(state_->pipe, O_CLOEXEC) != 0) {
    error_ = "cannot create a pipe";
    return;
  }
  // Set before the handlers go in, so a signal that comes before the waiter starts is kept in the
  // pipe.
  stop_signal_fd.store(state_->pipe[1]);
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  state_->waiter = std::thread([state = state_.get(), stop = std::move(stop)] {
    char byte;
    while (read(state->pipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
    if (!state->released) stop();
  });
}

StopRequests::~StopRequests() {
  if (!ok()) return;
  // Must precede the wake-up byte, or the waiter would take it for a real signal and call `stop`.
  state_->released = true;
  on_stop_signal(0);
  // Waits for a running `stop` too, so `stop` must not destroy this object.
  state_->waiter.join();
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  stop_signal_fd.store(-1);
  close(state_->pipe[0]);
  close(state_->pipe[1]);
}

}  // namespace tarvik::app
