#include "commands/print_commands.h"

#include <fmt/format.h>

#include "commands/args.h"
#include "label/content_checks.h"
#include "printer/batch_job.h"
#include "data/data_file.h"
#include "data/prompts.h"
#include "printer/delivery.h"
#include "printer/device/device.h"
#include "printer/job_writer.h"
#include "printer/progress/print_runs.h"
#include "printer/progress/tracked_delivery.h"
#include "printer/target.h"
#include "printer/tspl/test_label.h"
#include "util/base64.h"

namespace tarvik::commands {

namespace {

std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

CommandResult answer(const Status& delivered) {
  if (!delivered) return fail(delivered.error());
  return Json(nullptr);
}

// The caller's name for the run, by which progress queries and cancels reach it.
Result<std::string> job_id_of(const Args& a) {
  auto id = a.optional("jobId", json::read_string);
  if (!id) return std::move(id).take_error();
  return id->value_or(std::string());
}

// Absent, the printer every job was made for before printers differed.
Result<label::PrinterModel> printer_of(const Args& a) {
  auto model = a.optional("printer", label::read_printer_model);
  if (!model) return std::move(model).take_error();
  return model->value_or(label::default_printer);
}

Status deliver(const Args& a, const printer::PrintTarget& target, std::span<const std::uint8_t> bytes,
               platform::Platform& platform) {
  auto id = job_id_of(a);
  if (!id) return std::move(id).take_error();
  printer::RunRegistration run(*id);
  return printer::deliver_tracked(target, bytes, platform, run.progress());
}

}  // namespace

CommandResult print_document(const Json& args, platform::Platform& platform) {
  Args a("print_document", args);
  auto target = a.required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto document = a.required("document", label::read_label_document);
  if (!document) return std::move(document).take_error();
  auto options = a.optional("options", label::read_print_options);
  if (!options) return std::move(options).take_error();
  auto values = a.optional("values", data::read_prompt_values);
  if (!values) return std::move(values).take_error();
  auto filled = data::fill_single_label(std::move(document).value(), values->value_or(data::PromptValues{}),
                                         data::local_now());
  if (!filled) return std::move(filled).take_error();
  document = std::move(filled).value();

  // A symbol that would carry another number than the one typed is not printed.
  if (auto checked = label::check_barcodes(*document); !checked) return std::move(checked).take_error();

  auto model = printer_of(a);
  if (!model) return std::move(model).take_error();

  auto job = printer::write_label_job(*model, *document, *options, layout::shared_text_drawer(platform.fonts), nullptr,
                                      &platform.svg);
  if (!job) return std::move(job).take_error();
  return answer(deliver(a, *target, as_bytes(*job), platform));
}

CommandResult print_batch(const Json& args, platform::Platform& platform) {
  Args a("print_batch", args);
  auto target = a.required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto document = a.required("document", label::read_label_document);
  if (!document) return std::move(document).take_error();
  auto options = a.optional("options", label::read_print_options);
  if (!options) return std::move(options).take_error();
  // "count" numbers labels without data; otherwise the rows are the data.
  auto count = a.optional("count", data::read_label_count);
  if (!count) return std::move(count).take_error();
  Result<data::DataTable> rows = *count ? Result<data::DataTable>(data::count_table(**count))
                                         : a.required("rows", data::read_rows);
  if (!rows) return std::move(rows).take_error();
  auto serial = a.optional("serial", data::read_serial_numbering);
  if (!serial) return std::move(serial).take_error();
  auto quantity_column = a.optional("quantityColumn", json::read_string);
  if (!quantity_column) return std::move(quantity_column).take_error();
  auto values = a.optional("values", data::read_prompt_values);
  if (!values) return std::move(values).take_error();
  auto id = job_id_of(a);
  if (!id) return std::move(id).take_error();
  auto model = printer_of(a);
  if (!model) return std::move(model).take_error();
  if (auto writable = printer::can_write_for(*model); !writable) return std::move(writable).take_error();

  printer::BatchJob job{std::move(document).value(), std::move(options).value(), std::move(rows).value(),
                      serial->value_or(data::SerialNumbering{}), std::move(quantity_column).value(),
                      values->value_or(data::PromptValues{}), {}, *model};
  printer::RunRegistration run(*id);
  return answer(printer::print_batch(job, *target, platform, run.progress()));
}

CommandResult read_data_file(const Json& args, platform::Platform&) {
  Args a("read_data_file", args);
  auto name = a.required("name", json::read_string);
  if (!name) return std::move(name).take_error();
  auto data = a.required("data", json::read_string);
  if (!data) return std::move(data).take_error();
  auto sheet = a.optional("sheet", json::read_string);
  if (!sheet) return std::move(sheet).take_error();
  auto bytes = base64_decode(*data);
  if (!bytes) return fail(fmt::format("\"{}\" arrived damaged (its data is not base64).", *name));
  auto file = data::read_data_file(*name, std::move(bytes).value(), *sheet);
  if (!file) return std::move(file).take_error();
  const data::DataTable& table = file->table;
  Json rows = Json::array();
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    Json row = Json::object();
    for (std::size_t c = 0; c < table.columns().size(); ++c) {
      row[table.columns()[c]] = std::string(table.cell(r, c).value_or(std::string_view()));
    }
    rows.push_back(std::move(row));
  }
  Json answer = {{"kind", file->kind},
                 {"encoding", file->encoding.empty() ? Json(nullptr) : Json(file->encoding)},
                 {"sheets", file->sheets},
                 {"sheet", file->sheet.empty() ? Json(nullptr) : Json(file->sheet)},
                 {"columns", table.columns()},
                 {"rows", std::move(rows)}};
  return answer;
}

CommandResult print_raw(const Json& args, platform::Platform& platform) {
  Args a("print_raw", args);
  auto target = a.required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto data = a.required("data", json::read_bytes);
  if (!data) return std::move(data).take_error();
  return answer(deliver(a, *target, *data, platform));
}

CommandResult test_print(const Json& args, platform::Platform& platform) {
  Args a("test_print", args);
  auto target = a.required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto model = printer_of(a);
  if (!model) return std::move(model).take_error();
  auto job = printer::write_test_label(*model, *target, layout::shared_text_drawer(platform.fonts));
  if (!job) return std::move(job).take_error();
  return answer(deliver(a, *target, as_bytes(*job), platform));
}

CommandResult feed_label(const Json& args, platform::Platform& platform) {
  Args a("feed_label", args);
  auto target = a.required("target", printer::read_print_target);
  if (!target) return std::move(target).take_error();
  auto model = printer_of(a);
  if (!model) return std::move(model).take_error();
  auto job = printer::write_feed(*model);
  if (!job) return std::move(job).take_error();
  return answer(deliver(a, *target, as_bytes(*job), platform));
}

CommandResult get_print_progress(const Json& args, platform::Platform&) {
  Args a("get_print_progress", args);
  auto id = a.optional("jobId", json::read_string);
  if (!id) return std::move(id).take_error();
  if (*id) {
    auto run = printer::print_runs().find(**id);
    return run ? to_json(run->snapshot()) : Json(nullptr);
  }
  Json all = Json::array();
  for (const auto& snapshot : printer::print_runs().snapshots()) all.push_back(to_json(snapshot));
  return all;
}

CommandResult cancel_print(const Json& args, platform::Platform&) {
  auto id = Args("cancel_print", args).required("jobId", json::read_string);
  if (!id) return std::move(id).take_error();
  auto run = printer::print_runs().find(*id);
  if (run) run->cancel();
  return Json(run != nullptr);
}

bool is_print_command(std::string_view name) {
  return name == "print_document" || name == "print_raw" || name == "print_batch" || name == "test_print" ||
         name == "feed_label";
}

std::string print_lane_key(const Json& args) {
  auto found = args.is_object() ? args.find("target") : args.end();
  if (!args.is_object() || found == args.end()) return {};
  auto target = printer::read_print_target(*found);
  if (!target) return {};
  return printer::make_device(*target)->lane_key();
}

}  // namespace tarvik::commands
