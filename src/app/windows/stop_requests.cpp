#include <windows.h>

#include <atomic>
#include <thread>

#include "app/serve/stop_requests.h"

namespace tarvik::app {

namespace {

std::atomic<HANDLE> stop_event{nullptr};

// Runs on a thread the system makes for it; Windows ends the process when it
// returns from a close event, so it only wakes the waiter.
BOOL WINAPI on_console_event(DWORD) {
  HANDLE event = stop_event.load();
  if (event) SetEvent(event);
  return TRUE;
}

}  // namespace

struct StopRequests::State {
  HANDLE event = nullptr;
  std::atomic<bool> released{false};
  std::thread waiter;
};

StopRequests::StopRequests(std::function<void()> stop) : state_(std::make_unique<State>()) {
  state_->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!state_->event) {
    error_ = "cannot create an event";
    return;
  }
  stop_event.store(state_->event);
  SetConsoleCtrlHandler(on_console_event, TRUE);
  state_->waiter = std::thread([state = state_.get(), stop = std::move(stop)] {
    WaitForSingleObject(state->event, INFINITE);
    if (!state->released) stop();
  });
}

StopRequests::~StopRequests() {
  if (!ok()) return;
  state_->released = true;
  SetEvent(state_->event);
  state_->waiter.join();
  SetConsoleCtrlHandler(on_console_event, FALSE);
  stop_event.store(nullptr);
  CloseHandle(state_->event);
}

}  // namespace tarvik::app
