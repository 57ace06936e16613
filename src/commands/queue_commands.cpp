/*
 * Handles questions and requests about a printer that do not print a label: its queue, connection,
 * status and identity. Each handler reads its arguments, calls one printer function and converts
 * the answer to JSON, returning the first error as it is. Queue commands take a "printerName",
 * while the others take a full "target".
 */
#include "commands/queue_commands.h"

#include "commands/args.h"
#include "printer/identify.h"
#include "printer/probe.h"
#include "printer/queue.h"
#include "printer/status.h"
#include "printer/target.h"

namespace tarvik::commands {

// Answers null once the queue is cleared, as there is nothing else to report.
CommandResult clear_printer_jobs(const Json& arguments, platform::Platform& platform) {
  Args args("clear_printer_jobs", arguments);
  auto printer_name = args.required("printerName", json::read_string);
  if (!printer_name) return std::move(printer_name).take_error();
  auto cleared = printer::clear_queue(*printer_name, platform);
  if (!cleared) return std::move(cleared).take_error();
  return Json(nullptr);
}

// The diagnostic is the answer, so what the probe finds out travels as JSON; an error is returned
// when the probe itself gives no diagnostic.
CommandResult probe_printer_connection(const Json& arguments, platform::Platform& platform) {
  Args args("probe_printer_connection", arguments);
  auto target = args.required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto diagnostic = printer::probe_printer_connection(*target, platform);
  if (!diagnostic) return std::move(diagnostic).take_error();
  return printer::to_json(*diagnostic);
}

// The model matters for its language alone, which is passed to the query; without "printer" the
// default model's language is used.
CommandResult query_printer_status(const Json& arguments, platform::Platform& platform) {
  Args args("query_printer_status", arguments);
  auto target = args.required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto model = args.optional("printer", label::read_printer_model);
  if (!model) return std::move(model).take_error();
  auto status =
      printer::query_printer_status(*target, platform, model->value_or(label::default_printer).language);
  if (!status) return std::move(status).take_error();
  return printer::to_json(*status);
}

// Takes no "printer" argument, since the model is what the caller may not know yet.
CommandResult identify_printer(const Json& arguments, platform::Platform& platform) {
  Args args("identify_printer", arguments);
  auto target = args.required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto identity = printer::identify_printer(*target, platform);
  if (!identity) return std::move(identity).take_error();
  return printer::to_json(*identity);
}

// The list is converted straight away, with no failure branch of its own; the error raised here
// concerns a missing or unreadable "printerName".
CommandResult get_printer_queue(const Json& arguments, platform::Platform& platform) {
  Args args("get_printer_queue", arguments);
  auto printer_name = args.required("printerName", json::read_string);
  if (!printer_name) return std::move(printer_name).take_error();
  return printer::to_json(printer::list_queue(*printer_name, platform));
}

}  // namespace tarvik::commands
