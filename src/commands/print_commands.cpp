/*
 * Turns bridge commands into print jobs, parsed data files and progress reports. Each handler
 * first runs read_args over its argument table, which stops at the first failure, so work starts
 * only with a complete record. Single jobs are written whole in memory and then sent through
 * deliver, while print_batch hands a BatchJob to the printer code. Both ways register the run
 * under the caller's job id, which get_print_progress and cancel_print look up from other calls.
 * is_print_command and print_lane_key tell a caller which commands print and on which device's
 * lane.
 */
#include "commands/print_commands.h"

#include <fmt/format.h>

#include "commands/answer.h"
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

// A view, not a copy: the job's string must stay alive until the delivery has returned.
std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The caller's name for the run ("jobId"), by which progress queries and cancels reach it.
Status deliver(const std::string& job_id, const printer::PrintTarget& target, std::span<const std::uint8_t> bytes,
               platform::Platform& platform) {
  // A named local, so the registration lasts until the delivery returns; its progress object is
  // used throughout the sending.
  printer::RunRegistration run(job_id);
  return printer::deliver_tracked(target, bytes, platform, run.progress());
}

struct PrintDocumentArgs {
  printer::PrintTarget target;
  label::LabelDocument document;
  std::optional<label::PrintOptions> options;
  data::PromptValues values;
  // Absent, the printer every job was made for before printers differed.
  label::PrinterModel printer = label::default_printer;
  std::string job_id;
};

// The document as it prints, its placeholders filled; a symbol that would carry
// another number than the one typed is not printed.
Status fill_document(PrintDocumentArgs& a) {
  // The document is moved out here and put back filled. After a failure it is left moved-from,
  // which does no harm because read_args then drops the whole record.
  auto filled = data::fill_single_label(std::move(a.document), a.values, data::local_now());
  if (!filled) return std::move(filled).take_error();
  a.document = std::move(filled).value();
  return label::check_barcodes(a.document);
}

// The order matters beyond which error is reported first: fill_document uses both the document and
// the values, so its check must follow them. Placed before "values", it would fill the
// placeholders from an empty set.
const ArgTable<PrintDocumentArgs> print_document_args = {
    arg::required("target", &PrintDocumentArgs::target, printer::read_print_target),
    arg::required("document", &PrintDocumentArgs::document, label::read_label_document),
    arg::optional("options", &PrintDocumentArgs::options, label::read_print_options),
    arg::optional("values", &PrintDocumentArgs::values, data::read_prompt_values),
    // Before "printer" is read: a document that cannot print is what the caller hears of first.
    arg::check(fill_document),
    arg::optional("printer", &PrintDocumentArgs::printer, label::read_printer_model),
    arg::optional("jobId", &PrintDocumentArgs::job_id, json::read_string),
};

struct PrintBatchArgs {
  printer::PrintTarget target;
  label::LabelDocument document;
  std::optional<label::PrintOptions> options;
  // "count" numbers labels without data; otherwise the rows are the data.
  std::optional<std::uint32_t> count;
  data::DataTable rows;
  data::SerialNumbering serial;
  // Unset when left out or null, which stays distinct from a column whose name is an empty string.
  std::optional<std::string> quantity_column;
  data::PromptValues values;
  std::string job_id;
  label::PrinterModel printer = label::default_printer;
};

// "count" must come before "rows", because the condition looks at what has been read so far. With
// a count of 5, "rows" is not looked at, even if malformed; without a count, missing rows fail the
// command. No step fills the document here, unlike in print_document_args: the values travel on in
// the BatchJob.
const ArgTable<PrintBatchArgs> print_batch_args = {
    arg::required("target", &PrintBatchArgs::target, printer::read_print_target),
    arg::required("document", &PrintBatchArgs::document, label::read_label_document),
    arg::optional("options", &PrintBatchArgs::options, label::read_print_options),
    arg::optional("count", &PrintBatchArgs::count, data::read_label_count),
    arg::when([](const PrintBatchArgs& a) { return !a.count; },
              arg::required("rows", &PrintBatchArgs::rows, data::read_rows)),
    arg::optional("serial", &PrintBatchArgs::serial, data::read_serial_numbering),
    arg::optional("quantityColumn", &PrintBatchArgs::quantity_column, json::read_string),
    arg::optional("values", &PrintBatchArgs::values, data::read_prompt_values),
    arg::optional("jobId", &PrintBatchArgs::job_id, json::read_string),
    arg::optional("printer", &PrintBatchArgs::printer, label::read_printer_model),
};

struct ReadDataFileArgs {
  std::string name;
  // Still base64 text here; the handler decodes it, so that its failure can name the file.
  std::string data;
  std::optional<std::string> sheet;
};

const ArgTable<ReadDataFileArgs> read_data_file_args = {
    arg::required("name", &ReadDataFileArgs::name, json::read_string),
    arg::required("data", &ReadDataFileArgs::data, json::read_string),
    arg::optional("sheet", &ReadDataFileArgs::sheet, json::read_string),
};

struct PrintRawArgs {
  printer::PrintTarget target;
  std::vector<std::uint8_t> data;
  std::string job_id;
};

const ArgTable<PrintRawArgs> print_raw_args = {
    arg::required("target", &PrintRawArgs::target, printer::read_print_target),
    arg::required("data", &PrintRawArgs::data, json::read_bytes),
    arg::optional("jobId", &PrintRawArgs::job_id, json::read_string),
};

// test_print and feed_label: a job the host makes for the printer.
struct PrinterJobArgs {
  printer::PrintTarget target;
  label::PrinterModel printer = label::default_printer;
  std::string job_id;
};

const ArgTable<PrinterJobArgs> printer_job_args = {
    arg::required("target", &PrinterJobArgs::target, printer::read_print_target),
    arg::optional("printer", &PrinterJobArgs::printer, label::read_printer_model),
    arg::optional("jobId", &PrinterJobArgs::job_id, json::read_string),
};

struct ProgressArgs {
  // Optional because absence has a meaning of its own: it asks for all runs, while an empty string
  // is looked up as an id.
  std::optional<std::string> job_id;
};

const ArgTable<ProgressArgs> progress_args = {
    arg::optional("jobId", &ProgressArgs::job_id, json::read_string),
};

struct CancelArgs {
  std::string job_id;
};

const ArgTable<CancelArgs> cancel_args = {
    arg::required("jobId", &CancelArgs::job_id, json::read_string),
};

}  // namespace

CommandResult print_document(const Json& args, platform::Platform& platform) {
  auto a = read_args("print_document", args, print_document_args);
  if (!a) return std::move(a).take_error();
  // The document was already filled and its barcodes checked while the arguments were read. The
  // job is complete before delivery starts, so a failure in writing it sends nothing to the
  // printer.
  auto job = printer::write_label_job(a->printer, a->document, a->options, layout::shared_text_drawer(platform.fonts),
                                      nullptr, &platform.svg);
  if (!job) return std::move(job).take_error();
  return answer(deliver(a->job_id, a->target, as_bytes(*job), platform));
}

CommandResult print_batch(const Json& args, platform::Platform& platform) {
  auto a = read_args("print_batch", args, print_batch_args);
  if (!a) return std::move(a).take_error();
  // Asked before the table is built and the run registered, so a printer that cannot be written
  // for fails early and leaves no run behind.
  if (auto writable = printer::can_write_for(a->printer); !writable) return std::move(writable).take_error();

  // Tests whether a count was given, not its value: a count of 0 would still go to count_table and
  // not to the rows, which were not read in that case.
  data::DataTable rows = a->count ? data::count_table(*a->count) : std::move(a->rows);
  // Most of the record is moved from here on; only the target, job id and printer model may still
  // be read from `a`.
  printer::BatchJob job{.document = std::move(a->document),
                        .options = std::move(a->options),
                        .data = std::move(rows),
                        .serial = std::move(a->serial),
                        .quantity_column = std::move(a->quantity_column),
                        .values = std::move(a->values),
                        .clock = {},
                        .printer = a->printer};
  printer::RunRegistration run(a->job_id);
  return answer(printer::print_batch(job, a->target, platform, run.progress()));
}

CommandResult read_data_file(const Json& args, platform::Platform&) {
  auto a = read_args("read_data_file", args, read_data_file_args);
  if (!a) return std::move(a).take_error();
  auto bytes = base64_decode(a->data);
  if (!bytes) return fail(fmt::format("\"{}\" arrived damaged (its data is not base64).", a->name));
  auto file = data::read_data_file(a->name, std::move(bytes).value(), a->sheet);
  if (!file) return std::move(file).take_error();
  // Refers into `file`, which must outlive the loops and the answer below.
  const data::DataTable& table = file->table;
  Json rows = Json::array();
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    Json row = Json::object();
    for (std::size_t c = 0; c < table.columns().size(); ++c) {
      // A cell without a value becomes an empty string, so each row has a key for every column:
      // with columns A and B, a row holding just 1 in A gives A "1" and B "".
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
  auto a = read_args("print_raw", args, print_raw_args);
  if (!a) return std::move(a).take_error();
  // The bytes go out as they came, with no filling, barcode check or printer model involved.
  return answer(deliver(a->job_id, a->target, a->data, platform));
}

CommandResult test_print(const Json& args, platform::Platform& platform) {
  auto a = read_args("test_print", args, printer_job_args);
  if (!a) return std::move(a).take_error();
  auto job = printer::write_test_label(a->printer, a->target, layout::shared_text_drawer(platform.fonts));
  if (!job) return std::move(job).take_error();
  return answer(deliver(a->job_id, a->target, as_bytes(*job), platform));
}

CommandResult feed_label(const Json& args, platform::Platform& platform) {
  auto a = read_args("feed_label", args, printer_job_args);
  if (!a) return std::move(a).take_error();
  // The feed depends on the printer model alone; the target matters only for the delivery.
  auto job = printer::write_feed(a->printer);
  if (!job) return std::move(job).take_error();
  return answer(deliver(a->job_id, a->target, as_bytes(*job), platform));
}

CommandResult get_print_progress(const Json& args, platform::Platform&) {
  auto a = read_args("get_print_progress", args, progress_args);
  if (!a) return std::move(a).take_error();
  if (a->job_id) {
    auto run = printer::print_runs().find(*a->job_id);
    // An id with no registered run answers null rather than failing, so a caller may ask before
    // the run starts or after it has gone.
    return run ? to_json(run->snapshot()) : Json(nullptr);
  }
  // Without an id the answer is an array, empty when no runs are registered.
  Json all = Json::array();
  for (const auto& snapshot : printer::print_runs().snapshots()) all.push_back(to_json(snapshot));
  return all;
}

CommandResult cancel_print(const Json& args, platform::Platform&) {
  auto a = read_args("cancel_print", args, cancel_args);
  if (!a) return std::move(a).take_error();
  auto run = printer::print_runs().find(a->job_id);
  if (run) run->cancel();
  // True says that a run with this id was found and told to cancel, not how much had already been
  // printed. An unknown id gives false, not an error.
  return Json(run != nullptr);
}

// Lists the commands above that send something to a printer; a new handler that delivers a job
// must be added here to be recognised as one.
bool is_print_command(std::string_view name) {
  return name == "print_document" || name == "print_raw" || name == "print_batch" || name == "test_print" ||
         name == "feed_label";
}

// The key comes from the device made for the target, not from the JSON itself. Arguments that are
// no object, or whose target is missing or unreadable, give an empty key without an error; the
// print handlers read the target again and report the failure themselves.
std::string print_lane_key(const Json& args) {
  auto found = args.is_object() ? args.find("target") : args.end();
  if (!args.is_object() || found == args.end()) return {};
  auto target = printer::read_print_target(*found);
  if (!target) return {};
  return printer::make_device(*target)->lane_key();
}

}  // namespace tarvik::commands
