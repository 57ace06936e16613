/*
 * Carries out the print command: the words of the command line become a PrintRequest, the label
 * and data files are loaded into one BatchJob, and print_batch sends it. Each step returns a
 * Result, and run_print turns the first failure into a message on the error stream and an exit
 * code. A PrintProgress is shared by three parties during the run: print_batch receives it,
 * ProgressLine draws from it on a thread of its own, and the interrupt handler cancels through it.
 * It must therefore outlive both the progress line and the handler.
 */
#include "app/print_cli.h"

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "printer/batch_job.h"
#include "app/serve/stop_requests.h"
#include "app/terminal.h"
#include "data/data_file.h"
#include "data/prompts.h"
#include "printer/job_writer.h"
#include "printer/printer_address.h"
#include "printer/progress/progress_text.h"
#include "printer/target.h"
#include "json/parse.h"
#include "label/document.h"

namespace tarvik::app {

namespace {

// What the command line asked for, before any file is opened. Once parse_args succeeds without
// `help`, label_path is not empty and target holds a value; run_print dereferences target on the
// strength of that.
struct PrintRequest {
  std::string label_path;
  std::optional<std::string> data_path;
  data::SerialNumbering serial;
  std::optional<std::string> quantity_column;
  std::optional<std::string> sheet;
  std::optional<std::uint32_t> count;
  data::PromptValues values;
  std::optional<printer::PrintTarget> target;
  label::PrintOptions options;
  label::PrinterModel printer;
  bool quiet = false;
  bool help = false;
};

// Ctrl+C is a cancel, as shells count it.
constexpr int exit_interrupted = 130;
// The progress line is redrawn at most this often.
constexpr auto progress_interval = std::chrono::milliseconds(250);

// Redraws one line on standard error while the run goes on and clears it at the end.
class ProgressLine {
 public:
  ProgressLine(const printer::PrintProgress& progress, std::ostream& err)
      : progress_(progress), err_(err), thread_([this] { run(); }) {}
  // The flag changes under the mutex so that it cannot slip in between run()'s test of it and its
  // sleep; the wake-up would then be lost and the end delayed by up to one interval. After the
  // join no other thread touches width_, so it is read without the lock.
  ~ProgressLine() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (width_ > 0) err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    // wait_for returns false when the interval passes, which is the cue to redraw, and true once
    // done_ is set. The first drawing comes after a full interval, so a run shorter than 250 ms
    // shows no line at all. The lock is released only while waiting, so the destructor may have to
    // wait for a drawing to finish.
    while (!wake_.wait_for(lock, progress_interval, [this] { return done_; })) {
      auto snapshot = progress_.snapshot();
      if (!snapshot.started) continue;
      std::string line = printer::progress_line(snapshot);
      // Spaces, not an erase sequence: every console clears with them.
      std::size_t shown = line.size();
      // A shorter line must cover the rest of the longer one before it: after 46 characters, a
      // line of 40 gets 6 spaces. width_ keeps the widest length so far, here 46, which is also
      // what the destructor blanks out.
      if (shown < width_) line.append(width_ - shown, ' ');
      width_ = std::max(width_, shown);
      err_ << '\r' << line << std::flush;
    }
  }

  const printer::PrintProgress& progress_;
  std::ostream& err_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::size_t width_ = 0;
  // Declared last because members are initialised in this order and the thread uses the others as
  // soon as it starts.
  std::thread thread_;
};

// The whole text must be digits: from_chars skips no spaces and takes no sign for an unsigned
// type, and stopping early, as at the "x" of "12x", fails the `end` test. 4294967296 does not fit
// and gives nullopt rather than wrapping.
std::optional<std::uint32_t> whole_number(std::string_view text) {
  std::uint32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

// Both bounds are included. Text that is no number and a number out of range get the same message,
// which names the option and its limits.
Result<std::uint32_t> number_in(std::string_view option, std::string_view text, std::uint32_t low,
                                std::uint32_t high) {
  auto n = whole_number(text);
  if (!n || *n < low || *n > high) {
    return fail(fmt::format("{} takes a whole number from {} to {}, not \"{}\"", option, low, high, text));
  }
  return *n;
}

// "HOST:PORT" with a numeric host (IPv6 in brackets) or a host name: "192.168.1.50:9100", "[::1]:9100",
// "printer.local:9100".
Result<printer::PrintTarget> tcp_target(std::string_view text) {
  // The last colon separates the port: "[::1]:9100" splits into "[::1]" and "9100". An unbracketed
  // "::1:9100" would leave the host "::1", which is refused below because it has colons but no
  // brackets.
  auto colon = text.rfind(':');
  auto usage = [&] { return fail(fmt::format("--tcp takes HOST:PORT, not \"{}\"", text)); };
  if (colon == std::string_view::npos || colon == 0) return usage();
  std::string_view host = text.substr(0, colon);
  if (host.find(':') != std::string_view::npos && !(host.starts_with('[') && host.ends_with(']'))) return usage();
  auto port = whole_number(text.substr(colon + 1));
  // The upper bound protects the narrowing to 16 bits below, where 65536 would turn into 0.
  if (!port || *port > 65535) return usage();
  if (auto form = printer::check_printer_address(host); !form) return std::move(form).take_error();
  return printer::PrintTarget(printer::TcpTarget{std::string(host), static_cast<std::uint16_t>(*port)});
}

// "PATH[,BAUD]".
Result<printer::PrintTarget> serial_target(std::string_view text) {
  printer::SerialTarget target{std::string(text), std::nullopt};
  // "/dev/ttyUSB0,115200" gives the path and 115200; without a comma the baud rate stays empty.
  // Whatever follows the last comma must be a number, so a port name that itself contains a comma
  // has to be given with a baud rate.
  auto comma = text.rfind(',');
  if (comma != std::string_view::npos) {
    auto baud = whole_number(text.substr(comma + 1));
    if (!baud) return fail(fmt::format("--serial-port takes PATH[,BAUD], not \"{}\"", text));
    target = {std::string(text.substr(0, comma)), *baud};
  }
  if (target.port_name.empty()) return fail("--serial-port needs a port");
  return printer::PrintTarget(std::move(target));
}

// Reads the words from left to right and stops at the first error. Help returns at once, without
// the closing checks, so it works on an otherwise incomplete command line. An option given twice
// simply overwrites its earlier value, as with --copies; the printer options are counted instead.
Result<PrintRequest> parse_args(const std::vector<std::string>& args) {
  PrintRequest request;
  int targets = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--help" || arg == "-h") {
      request.help = true;
      return request;
    }
    if (!arg.starts_with("--")) {
      if (!request.label_path.empty()) return fail(fmt::format("one label file only, \"{}\" is one too many", arg));
      request.label_path = arg;
      continue;
    }
    if (arg == "--cut") {
      request.options.auto_cut = true;
      continue;
    }
    if (arg == "--quiet" || arg == "-q") {
      request.quiet = true;
      continue;
    }
    std::string value;
    // Only the first "=" splits, so "--set=Name=A=B" keeps "Name=A=B" as its value. Without one,
    // the next word is the value whatever it looks like, even if it begins with "--"; the ++i
    // keeps the loop from reading it again as an option.
    if (auto eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return fail(fmt::format("{} needs a value", arg));
    }

    if (arg == "--data") {
      request.data_path = value;
    } else if (arg == "--serial") {
      auto serial = data::parse_serial_numbering(value);
      if (!serial) return std::move(serial).take_error();
      request.serial = *serial;
    } else if (arg == "--quantity-column") {
      request.quantity_column = value;
    } else if (arg == "--sheet") {
      request.sheet = value;
    } else if (arg == "--count") {
      auto n = number_in(arg, value, 1, data::max_label_count);
      if (!n) return std::move(n).take_error();
      request.count = *n;
    } else if (arg == "--set") {
      auto set = data::parse_prompt_setting(value, request.values);
      if (!set) return std::move(set).take_error();
    } else if (arg == "--printer" || arg == "--tcp" || arg == "--serial-port") {
      // Counted rather than just stored, so that a second printer is refused after the loop
      // instead of quietly replacing the first.
      ++targets;
      if (arg == "--printer") {
        if (value.empty()) return fail("--printer needs a queue name");
        request.target = printer::SpoolerTarget{value};
      } else {
        auto target = arg == "--tcp" ? tcp_target(value) : serial_target(value);
        if (!target) return std::move(target).take_error();
        request.target = std::move(target).value();
      }
    } else if (arg == "--copies") {
      // The upper limit is the largest value a 32-bit unsigned number holds, so in effect only 0
      // and text that is not such a number are refused.
      auto n = number_in(arg, value, 1, 4294967295u);
      if (!n) return std::move(n).take_error();
      request.options.copies = *n;
    } else if (arg == "--density") {
      auto n = number_in(arg, value, 1, 15);
      if (!n) return std::move(n).take_error();
      request.options.density = *n;
    } else if (arg == "--speed") {
      auto n = number_in(arg, value, 1, 6);
      if (!n) return std::move(n).take_error();
      request.options.speed = *n;
    } else if (arg == "--paper") {
      if (value != "gap" && value != "continuous" && value != "black") {
        return fail(fmt::format("--paper takes gap, continuous or black, not \"{}\"", value));
      }
      request.options.paper_type = value;
    } else if (arg == "--language") {
      auto language = label::language_named(value);
      if (!language) return fail(fmt::format("--language takes tspl or zpl, not \"{}\"", value));
      request.printer.language = *language;
    } else if (arg == "--dpi") {
      auto dpi = whole_number(value);
      // A value that is no number and a resolution without a known dot pitch both end as an empty
      // `dots`, so one message serves both.
      auto dots = dpi ? label::dots_per_mm_of_dpi(*dpi) : std::nullopt;
      if (!dots) return fail(fmt::format("--dpi takes 203, 300 or 600, not \"{}\"", value));
      request.printer.dots_per_mm = *dots;
    } else {
      return fail(fmt::format("unknown option \"{}\"", arg));
    }
  }
  // These rules concern the command line as a whole and wait until the loop is over, because
  // options may come in any order: --sheet may stand before its --data.
  if (request.label_path.empty()) return fail("which label file? Give LABEL.json");
  if (request.count && request.data_path) return fail("--count numbers labels without data; give --data or --count");
  if (request.sheet && !request.data_path) return fail("--sheet chooses a sheet of the --data file");
  if (targets != 1) return fail("give one printer: --printer QUEUE, --tcp HOST:PORT or --serial-port PATH[,BAUD]");
  return request;
}

Result<std::string> read_file(const std::string& path) {
  // Opened at the end so that tellg gives the size, and in binary so that this size matches the
  // bytes read and line ends stay as they are.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return fail(fmt::format("Cannot read \"{}\".", path));
  // Read in one piece: a large CSV file is not copied on the way.
  auto size = in.tellg();
  if (size < 0) return fail(fmt::format("Cannot read \"{}\".", path));
  std::string text(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  // Fewer bytes than the size measured above make the read fail, so a file that shrinks meanwhile
  // is reported, not padded with zero bytes. An empty file passes as empty text.
  if (!in.read(text.data(), size)) return fail(fmt::format("Cannot read \"{}\".", path));
  return text;
}

// A label file as the designer exports it ({name, size, elements, exportedAt})
// or a saved label from the library: either way an object with "size" and "elements".
Result<label::LabelDocument> read_label_file(const std::string& path) {
  auto text = read_file(path);
  if (!text) return std::move(text).take_error();
  auto parsed = json::parse_bounded(*text);
  if (!parsed) return fail(fmt::format("\"{}\" is not read: {}.", path, parsed.error()));
  auto value = std::move(parsed).value();
  // parse_bounded reports text it refuses as an error but bad syntax as a discarded value, so both
  // need a test before the value is used.
  if (value.is_discarded()) return fail(fmt::format("\"{}\" is not a JSON file.", path));
  if (!value.is_object() || !value.contains("size") || !value.contains("elements")) {
    return fail(fmt::format("\"{}\" is not a label file: it needs \"size\" and \"elements\".", path));
  }
  auto document = label::read_label_document(value);
  if (!document) return fail(fmt::format("\"{}\" is not a valid label: {}", path, document.error()));
  return document;
}

}  // namespace

// The text is streamed as it stands, not formatted, so the doubled braces appear doubled, as users
// must type them. Passing it through fmt::format would halve them.
void print_print_help(std::ostream& out) {
  out << "Usage: tarvik-print print LABEL.json [--data ROWS.csv|.xlsx|.ods [--sheet NAME] | --count N]\n"
         "                          [--serial START[,STEP[,WIDTH]]] [--quantity-column NAME] [--set NAME=VALUE]...\n"
         "                          (--printer QUEUE | --tcp HOST:PORT | --serial-port PATH[,BAUD])\n"
         "                          [--copies N] [--density N] [--speed N] [--paper gap|continuous|black] [--cut]\n"
         "                          [--language tspl|zpl] [--dpi 203|300|600] [--quiet]\n"
         "\n"
         "Prints a label file exported by the designer or the library. With --data, prints it once per row of\n"
         "the CSV file or spreadsheet, as one job: {{Column Name}} in a text, barcode or QR code stands for that\n"
         "column of the row, {{#}} for the serial number, {{date}}, {{date+3d:DD.MM.YYYY}}, {{time:HH:mm}} for\n"
         "the date and time the print starts, {{?Name}} for the value --set gives, {{{{ and }}}} for literal\n"
         "braces. Every row is checked first; nothing is sent when one fails.\n"
         "\n"
         "  --data FILE               header row, then one row per label: CSV (comma, semicolon or tab; UTF-8,\n"
         "                            UTF-16 or Windows-1252), .xlsx or .ods (cells as the sheet shows them)\n"
         "  --sheet NAME              the spreadsheet's sheet to read (default: the first)\n"
         "  --count N                 N labels without data, numbered by --serial\n"
         "  --set NAME=VALUE          the value of {{?NAME}}; repeat for each\n"
         "  --serial START[,STEP[,WIDTH]]\n"
         "                            {{#}} counts from START by STEP (default 1,1), zero-padded to WIDTH\n"
         "  --quantity-column NAME    copies of each row from that column (blank or 0: 1)\n"
         "  --printer QUEUE           a CUPS queue\n"
         "  --tcp HOST:PORT           a network printer by address or host name, e.g. 192.168.1.50:9100, [::1]:9100\n"
         "  --serial-port PATH[,BAUD] a serial or Bluetooth port, 9600 baud unless given\n"
         "  --copies N                copies of each label (without --quantity-column)\n"
         "  --density N               darkness, 1 to 15\n"
         "  --speed N                 speed, 1 to 6\n"
         "  --paper gap|continuous|black\n"
         "                            the label stock (default gap)\n"
         "  --cut                     cut after printing\n"
         "  --language tspl|zpl       the printer's language (default tspl)\n"
         "  --dpi 203|300|600         the printer's resolution (default 203)\n"
         "  --quiet, -q               no progress line (there is none when standard error is not a terminal)\n"
         "\n"
         "While it prints, standard error shows the labels sent, the rate and the time left. Ctrl+C stops\n"
         "the run after the label being sent and says how many went out.\n"
         "\n"
         "Exit status: 0 printed; 1 the label, the data or the printer failed; 2 a wrong command line;\n"
         "130 cancelled with Ctrl+C.\n";
}

int run_print(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              platform::Platform& platform) {
  auto request = parse_args(args);
  if (!request) {
    err << "tarvik-print print: " << request.error() << "\n(tarvik-print print --help lists the options)\n";
    return 2;
  }
  // Must come before any use of the target, which may still be empty when help was asked for.
  if (request->help) {
    print_print_help(out);
    return 0;
  }

  if (auto writable = printer::can_write_for(request->printer); !writable) {
    err << "tarvik-print print: " << writable.error() << "\n";
    return 1;
  }

  printer::BatchJob job;
  auto document = read_label_file(request->label_path);
  if (!document) {
    err << "tarvik-print print: " << document.error() << "\n";
    return 1;
  }
  job.document = std::move(document).value();
  {
    // A picture that cannot be read is left off every label: said once, before the run,
    // from one label written for the printer (checked above) for its notes alone.
    layout::CompileNotes notes;
    (void)printer::write_label_job(request->printer, job.document, request->options,
                                   layout::shared_text_drawer(platform.fonts), &notes, &platform.svg);
    for (const auto& left : notes.left_out)
      err << "tarvik-print print: the picture \"" << left.id << "\" is left out: " << left.message << "\n";
  }
  job.options = request->options;
  job.printer = request->printer;
  job.serial = request->serial;
  job.quantity_column = request->quantity_column;
  job.values = request->values;
  if (request->data_path) {
    auto bytes = read_file(*request->data_path);
    if (!bytes) {
      err << "tarvik-print print: " << bytes.error() << "\n";
      return 1;
    }
    auto file = data::read_data_file(*request->data_path, std::move(bytes).value(), request->sheet);
    if (!file) {
      err << "tarvik-print print: " << file.error() << "\n";
      return 1;
    }
    job.data = std::move(file->table);
  } else if (request->count) {
    // Data and count cannot both be set, as parse_args refuses the pair, so the order of these
    // branches decides nothing.
    job.data = data::count_table(*request->count);
  } else {
    // One label: no columns, but {{#}} still counts from the serial start.
    job.data.add_row(data::Cells{});
  }

  printer::PrintProgress progress;
  // Declared after `progress`, which its callback holds by reference, and so destroyed before it.
  // The callback only requests the cancel; run_print carries on when print_batch returns.
  StopRequests interrupt([&progress] { progress.cancel(); });
  Status printed = ok();
  {
    // The inner block ends the progress line before anything else is written to `err`: its
    // destructor joins the drawing thread and blanks the line. Without that, the error message
    // below could be mixed with a redraw.
    std::optional<ProgressLine> line;
    if (!request->quiet && stderr_is_terminal()) line.emplace(progress, err);
    printed = printer::print_batch(job, *request->target, platform, progress);
  }
  if (!printed) {
    err << "tarvik-print print: " << printed.error() << "\n";
    // The cancel counts only when the run failed: one that still finishes successfully after
    // Ctrl+C returns 0, while a failure with a cancel pending returns 130 whatever its text says.
    return progress.cancel_requested() ? exit_interrupted : 1;
  }
  return 0;
}

}  // namespace tarvik::app
