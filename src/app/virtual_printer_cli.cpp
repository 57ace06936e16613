/*
 * Runs a virtual label printer from the command line: print data arriving on a loopback port or a
 * pseudo-terminal goes to a printer object, and the labels it renders are saved as PNG files, each
 * reported on a line of its own. Options are parsed first, then the folder is made, then the
 * printer for the chosen language is built and wrapped in a stream handler, and serving comes
 * last. Bad options give exit code 2, an unusable folder or the end of serving gives 1.
 */
#include "app/virtual_printer_cli.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "platform/stream_server.h"
#include "label/printer_model.h"
#include "raster/png.h"
#include "printer/virtual_printer.h"
#include "util/result.h"

namespace tarvik::app {

namespace {

constexpr const char* kUsage =
    "usage: tarvik-print virtual-printer [--port N] [--serial] [--out DIR] [--status BYTE]\n"
    "                                    [--language tspl|zpl] [--dpi 203|300|600]";

struct Options {
  int port = 9100;
  bool serial = false;
  std::filesystem::path out = ".";
  int status = 0;  // ready
  label::PrinterModel printer;
};

// Reads the value after the option at args[i] and leaves i on that value, so the loop in parse
// then steps past both.
Result<int> number_option(const std::vector<std::string>& args, std::size_t& i, int max) {
  const std::string& name = args[i];
  if (i + 1 == args.size()) return fail(fmt::format("{} needs a number", name));
  const std::string& value = args[++i];
  int n = -1;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // "80x" converts to 80 but stops short of the end, and "-1" converts without error, so the end
  // and the range are checked as well as ec, which catches an empty value or one too large for an
  // int.
  if (ec != std::errc() || end != value.data() + value.size() || n < 0 || n > max) {
    return fail(fmt::format("{} needs a number from 0 to {}, got \"{}\"", name, max, value));
  }
  return n;
}

// Reads left to right and stops at the first error; an option given twice keeps its last value.
Result<Options> parse(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--serial") {
      options.serial = true;
    } else if (arg == "--port" || arg == "--status") {
      // These maxima let the later casts to 16 bits for the port and 8 bits for the status keep
      // the whole value.
      auto n = number_option(args, i, arg == "--port" ? 65535 : 255);
      if (!n) return std::move(n).take_error();
      (arg == "--port" ? options.port : options.status) = *n;
    } else if (arg == "--language" || arg == "--dpi") {
      if (i + 1 == args.size()) return fail(fmt::format("{} needs a value", arg));
      const std::string& value = args[++i];
      if (arg == "--language") {
        auto language = label::language_named(value);
        if (!language) return fail(fmt::format("--language takes tspl or zpl, not \"{}\"", value));
        options.printer.language = *language;
      } else {
        int dpi = 0;
        std::from_chars(value.data(), value.data() + value.size(), dpi);
        // dpi stays 0 when no number could be read, and a negative one is stopped here before the
        // cast would turn it into a large unsigned value.
        auto dots = dpi > 0 ? label::dots_per_mm_of_dpi(static_cast<std::uint32_t>(dpi)) : std::nullopt;
        // Writing the number back and comparing refuses what from_chars lets through: "300x" and
        // "0300" both read as 300 but differ from "300".
        if (!dots || std::to_string(dpi) != value) {
          return fail(fmt::format("--dpi takes 203, 300 or 600, not \"{}\"", value));
        }
        options.printer.dots_per_mm = *dots;
      }
    } else if (arg == "--out") {
      if (i + 1 == args.size()) return fail("--out needs a folder");
      options.out = args[++i];
    } else {
      return fail(fmt::format("unknown option \"{}\"", arg));
    }
  }
  return options;
}

// label-0001.png, label-0002.png, ...: the first free names, so a second run
// into the same folder keeps the first run's labels.
class LabelFiles {
 public:
  LabelFiles(std::filesystem::path dir, std::ostream& out) : dir_(std::move(dir)), out_(out) {}

  // Copies the fields into the TSPL label type, so that both languages share one way of naming,
  // saving and reporting.
  void write(const zpl::ZplLabel& label) {
    tspl::RenderedLabel same;
    same.image = label.image;
    same.copies = label.copies;
    same.cut = label.cut;
    same.fed = label.fed;
    write(same);
  }

  void write(const tspl::RenderedLabel& label) {
    std::filesystem::path path;
    // counter_ rises before each try and is not set back, so a taken name is passed over once:
    // with label-0001.png and label-0002.png in the folder, the first label becomes label-0003.png
    // and the next search starts at 4.
    do {
      path = dir_ / fmt::format("label-{:04}.png", ++counter_);
    } while (std::filesystem::exists(path));
    std::ofstream file(path, std::ios::binary);
    file << raster::encode_png(label.image);
    // Closing flushes what is still buffered, so the test of file below covers a failed open,
    // write or flush alike.
    file.close();
    std::string note = label.fed ? ", fed blank" : "";
    if (label.cut) note += ", cut";
    if (!file) {
      out_ << fmt::format("{}: could not be written", path.string()) << std::endl;
      return;
    }
    // A label of 800 by 400 dots, printed once and cut, reads "label-0001.png: 800 x 400 dots, 1
    // copy, cut".
    out_ << fmt::format("{}: {} x {} dots, {} cop{}{}", path.filename().string(), label.image.width,
                        label.image.height, label.copies, label.copies == 1 ? "y" : "ies", note)
         << std::endl;
  }

 private:
  std::filesystem::path dir_;
  std::ostream& out_;
  int counter_ = 0;
};

int serve(const Options& options, const platform::StreamHandler& handler, std::ostream& out, std::ostream& err) {
  // Made absolute so that the greeting names a full path even for the default ".".
  std::string folder = std::filesystem::absolute(options.out).lexically_normal().string();
  std::string what = options.printer == label::default_printer
                         ? ""
                         : fmt::format(" ({})", label::printer_model_text(options.printer));
  // The greeting is printed from a callback in both cases, because the device name or port it
  // shows is handed over by the server.
  Status served = options.serial
                      ? platform::serve_pseudo_terminal(handler,
                                                        [&](const std::string& device) {
                                                          out << "Virtual printer on serial port " << device
                                                              << "; labels go to " << folder << what << std::endl;
                                                        })
                      : platform::serve_loopback_stream(static_cast<std::uint16_t>(options.port), handler,
                                                        [&](std::uint16_t port) {
                                                          out << "Virtual printer listening on 127.0.0.1:" << port
                                                              << "; labels go to " << folder << what << std::endl;
                                                        });
  err << "tarvik-print virtual-printer: " << served.error() << "\n";
  return 1;
}

}  // namespace

int run_virtual_printer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto options = parse(args);
  if (!options) {
    err << "tarvik-print virtual-printer: " << options.error() << "\n" << kUsage << "\n";
    return 2;
  }
  std::error_code ec;
  // Passing ec keeps a failure here from throwing; the test below decides, by whether a folder is
  // there afterwards, so one that already existed is fine.
  std::filesystem::create_directories(options->out, ec);
  if (!std::filesystem::is_directory(options->out)) {
    err << "tarvik-print virtual-printer: cannot use the folder " << options->out.string() << "\n";
    return 1;
  }

  LabelFiles files(options->out, out);
  if (options->printer.language == label::PrinterLanguage::zpl) {
    printer::ZplVirtualPrinter zebra(options->printer.dots_per_mm, static_cast<std::uint8_t>(options->status),
                                     [&](const zpl::ZplResult& format, std::size_t first_byte) {
                                       // A diagnostic's position counts from the start of its
                                       // format, so first_byte is added: position 5 in a format
                                       // that starts at byte 100 is reported as byte 105.
                                       // Diagnostics come out before the labels of the same
                                       // format.
                                       for (const auto& d : format.diagnostics) {
                                         out << fmt::format("byte {}: {}", first_byte + d.position, d.message)
                                             << std::endl;
                                       }
                                       for (const auto& label : format.labels) files.write(label);
                                     });
    // The third callback is empty here; the TSPL handler below passes it on to the printer's idle.
    platform::StreamHandler handler{[&zebra](std::string_view bytes) { return zebra.receive(bytes); },
                                    [&zebra] { zebra.end_of_job(); }, [] {}};
    return serve(*options, handler, out, err);
  }

  printer::VirtualPrinter printer(
      static_cast<std::uint8_t>(options->status), [&files](const auto& label) { files.write(label); },
      [&out](const auto& d) { out << fmt::format("line {}: {}", d.line, d.message) << std::endl; },
      options->printer.dots_per_mm);
  // The handler only refers to printer, which in turn refers to files and out, so all of them must
  // stay alive until serve returns.
  platform::StreamHandler handler{[&printer](std::string_view bytes) { return printer.receive(bytes); },
                                  [&printer] { printer.end_of_job(); }, [&printer] { printer.idle(); }};
  return serve(*options, handler, out, err);
}

}  // namespace tarvik::app

