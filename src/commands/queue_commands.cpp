/*
 * Five handlers of one shape: read_args checks the JSON against an argument table and fills a
 * struct, a failed read returns its error before the platform is used, and the printer function's
 * result becomes the command's answer. Clearing and listing a queue name the printer by a string,
 * while the probe, status and identify commands take a whole print target. The tables are
 * constants, and no state is kept from one command to the next.
 */
#include "commands/queue_commands.h"

#include "commands/answer.h"
#include "commands/args.h"
#include "printer/identify.h"
#include "printer/probe.h"
#include "printer/queue.h"
#include "printer/status.h"
#include "printer/target.h"

namespace tarvik::commands {

namespace {

struct QueueArgs {
  std::string printer_name;
};

// The row ties a JSON key to the struct field its reader fills, so a renamed field needs changing
// here but the key is what callers send.
const ArgTable<QueueArgs> queue_args = {
    arg::required("printerName", &QueueArgs::printer_name, json::read_string),
};

struct TargetArgs {
  printer::PrintTarget target;
};

const ArgTable<TargetArgs> target_args = {
    arg::required("target", &TargetArgs::target, printer::read_print_target),
};

struct StatusArgs {
  printer::PrintTarget target;
  // Stands when the caller names no printer, so a status query always has a language to work with.
  label::PrinterModel printer = label::default_printer;
};

const ArgTable<StatusArgs> status_args = {
    arg::required("target", &StatusArgs::target, printer::read_print_target),
    arg::optional("printer", &StatusArgs::printer, label::read_printer_model),
};

}  // namespace

CommandResult clear_printer_jobs(const Json& args, platform::Platform& platform) {
  auto a = read_args("clear_printer_jobs", args, queue_args);
  // The result may be dereferenced only after this check; take_error moves the error out, so it
  // must be the last use.
  if (!a) return std::move(a).take_error();
  return answer(printer::clear_queue(a->printer_name, platform));
}

CommandResult probe_printer_connection(const Json& args, platform::Platform& platform) {
  auto a = read_args("probe_printer_connection", args, target_args);
  if (!a) return std::move(a).take_error();
  return answer_json(printer::probe_printer_connection(a->target, platform));
}

CommandResult query_printer_status(const Json& args, platform::Platform& platform) {
  auto a = read_args("query_printer_status", args, status_args);
  if (!a) return std::move(a).take_error();
  // Only the model's language reaches the query; its other properties have no effect here.
  return answer_json(printer::query_printer_status(a->target, platform, a->printer.language));
}

CommandResult identify_printer(const Json& args, platform::Platform& platform) {
  auto a = read_args("identify_printer", args, target_args);
  if (!a) return std::move(a).take_error();
  return answer_json(printer::identify_printer(a->target, platform));
}

CommandResult get_printer_queue(const Json& args, platform::Platform& platform) {
  auto a = read_args("get_printer_queue", args, queue_args);
  if (!a) return std::move(a).take_error();
  return printer::to_json(printer::list_queue(a->printer_name, platform));
}

}  // namespace tarvik::commands
