#pragma once

// Where a bridge runs each call. Prints (print_document, print_raw, print_batch,
// test_print, feed_label) run on a lane of their printer: prints to different
// printers side by side, prints to one printer one after another, never
// interleaved on the wire. The drawing commands (render_elements,
// render_document, preview_image) run in arrival order on a drawing thread of
// their own, so the canvas never waits behind a scan or a probe. Every other
// command runs on the one ordered command thread, in arrival order, so a scan,
// probe or status query never waits behind a print.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/bridge/bridge_call.h"
#include "app/bridge/command_queue.h"

namespace tarvik::app {

class CommandRouter {
 public:
  CommandRouter() = default;
  // Asks the runs under way to stop at their next label boundary, lets the
  // running tasks finish, drops the waiting ones.
  ~CommandRouter();
  CommandRouter(const CommandRouter&) = delete;
  CommandRouter& operator=(const CommandRouter&) = delete;

  // Runs `run(call)` where the call belongs; safe from any thread. The router
  // keeps the call, so where it goes is read before anything moves it.
  void post(BridgeCall call, std::function<void(const BridgeCall&)> run);
  // Work of the bridge's own (the opener) on the ordered thread.
  void post_ordered(std::function<void()> task) { ordered_.post(std::move(task)); }

 private:
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<CommandQueue>> lanes_;
  CommandQueue ordered_;
  CommandQueue drawing_;
};

}  // namespace tarvik::app
