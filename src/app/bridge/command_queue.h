#pragma once

// The one command thread of a bridge. Commands run on it one at a time, in the
// order they were posted, so no two commands ever overlap and the commands need
// no locks; the caller's thread (the window's UI thread, the HTTP workers) is
// never held by a slow command.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvik::app {

class CommandQueue {
 public:
  CommandQueue();
  // Lets the running task finish, drops the ones still waiting, joins the thread.
  ~CommandQueue();
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;

  // Safe from any thread. Tasks posted after shutdown began are dropped.
  void post(std::function<void()> task);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tarvik::app
