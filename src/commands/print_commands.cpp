#include "commands/print_commands.h"

#include "commands/args.h"
#include "printer/batch/batch_job.h"
#include "printer/delivery.h"
#include "printer/target.h"
#include "printer/tspl/compiler.h"
#include "printer/tspl/test_label.h"

namespace tarvik::commands {

namespace {

std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

CommandResult answer(const Status& delivered) {
  if (!delivered) return fail(delivered.error());
  return Json(nullptr);
}

}  // namespace

CommandResult print_document(const Json& args, platform::Platform& platform) {
  Args a("print_document", args);
  auto target = a.required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto document = a.required("document", tspl::read_label_document);
  if (!document) return std::move(document).take_error();
  auto options = a.optional("options", tspl::read_print_options);
  if (!options) return std::move(options).take_error();

  auto job = tspl::compile_tspl_job(*document, *options, tspl::shared_text_drawer(platform.fonts));
  return answer(printer::deliver_raw(*target, as_bytes(job), platform));
}

CommandResult print_batch(const Json& args, platform::Platform& platform) {
  Args a("print_batch", args);
  auto target = a.required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto document = a.required("document", tspl::read_label_document);
  if (!document) return std::move(document).take_error();
  auto options = a.optional("options", tspl::read_print_options);
  if (!options) return std::move(options).take_error();
  auto rows = a.required("rows", batch::read_rows);
  if (!rows) return std::move(rows).take_error();
  auto serial = a.optional("serial", batch::read_serial_numbering);
  if (!serial) return std::move(serial).take_error();
  auto quantity_column = a.optional("quantityColumn", json::read_string);
  if (!quantity_column) return std::move(quantity_column).take_error();

  batch::BatchJob job{std::move(document).value(), std::move(options).value(), std::move(rows).value(),
                      serial->value_or(batch::SerialNumbering{}), std::move(quantity_column).value()};
  return answer(batch::print_batch(job, *target, platform));
}

CommandResult print_raw(const Json& args, platform::Platform& platform) {
  Args a("print_raw", args);
  auto target = a.required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto data = a.required("data", json::read_bytes);
  if (!data) return std::move(data).take_error();
  return answer(printer::deliver_raw(*target, *data, platform));
}

CommandResult test_print(const Json& args, platform::Platform& platform) {
  auto target = Args("test_print", args).required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto job = tspl::test_label_job(*target);
  return answer(printer::deliver_raw(*target, as_bytes(job), platform));
}

CommandResult feed_label(const Json& args, platform::Platform& platform) {
  auto target = Args("feed_label", args).required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  return answer(printer::deliver_raw(*target, as_bytes(tspl::feed_job), platform));
}

}  // namespace tarvik::commands
