#include "app/bridge/command_router.h"

#include "commands/print_commands.h"
#include "printer/progress/print_runs.h"

namespace tarvik::app {

CommandRouter::~CommandRouter() {
  printer::print_runs().cancel_all();
  std::lock_guard lock(mutex_);
  lanes_.clear();
}

void CommandRouter::post(const BridgeCall& call, std::function<void()> task) {
  if (!commands::is_print_command(call.command)) {
    ordered_.post(std::move(task));
    return;
  }
  // Known from the moment it waits for its lane, so it can be cancelled before
  // it starts; forgotten when it ends, whether or not its arguments could be read.
  std::string id;
  if (auto found = call.args.find("jobId"); found != call.args.end() && found->is_string()) id = found->get<std::string>();
  if (!id.empty()) {
    printer::print_runs().open(id);
    task = [task = std::move(task), id] {
      task();
      printer::print_runs().close(id);
    };
  }
  std::lock_guard lock(mutex_);
  auto& lane = lanes_[commands::print_lane_key(call.args)];
  if (!lane) lane = std::make_unique<CommandQueue>();
  lane->post(std::move(task));
}

}  // namespace tarvik::app
