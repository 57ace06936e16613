#include "app/bridge/command_router.h"

#include "commands/print_commands.h"
#include "commands/render_commands.h"
#include "printer/progress/print_runs.h"

namespace tarvik::app {

CommandRouter::~CommandRouter() {
  printer::print_runs().cancel_all();
  std::lock_guard lock(mutex_);
  lanes_.clear();
}

void CommandRouter::post(BridgeCall call, std::function<void(const BridgeCall&)> run) {
  const bool print = commands::is_print_command(call.command);
  const std::string task_command = call.command;
  std::string lane_key = print ? commands::print_lane_key(call.args) : std::string();
  // Known from the moment it waits for its lane, so it can be cancelled before
  // it starts; forgotten when it ends, whether or not its arguments could be read.
  std::string id;
  if (auto found = call.args.find("jobId"); print && found != call.args.end() && found->is_string())
    id = found->get<std::string>();
  if (!id.empty()) printer::print_runs().open(id);
  auto task = [call = std::move(call), run = std::move(run), id] {
    run(call);
    if (!id.empty()) printer::print_runs().close(id);
  };
  if (!print) {
    (commands::is_drawing_command(task_command) ? drawing_ : ordered_).post(std::move(task));
    return;
  }
  std::lock_guard lock(mutex_);
  auto& lane = lanes_[lane_key];
  if (!lane) lane = std::make_unique<CommandQueue>();
  lane->post(std::move(task));
}

}  // namespace tarvik::app
