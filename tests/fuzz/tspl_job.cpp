#include "fuzz/tspl_job.h"

#include <string_view>

#include "raster/png.h"
#include "printer/virtual_printer.h"

namespace tarvik::fuzz {

void run_tspl_job_input(const std::uint8_t* data, std::size_t size) {
  std::string_view job(reinterpret_cast<const char*>(data), size);
  printer::VirtualPrinter printer(
      0x20, [](const tspl::RenderedLabel& label) { (void)raster::encode_png(label.image); },
      [](const tspl::Diagnostic&) {});
  // A job split where the network happened to split it: inside a line, a quoted
  // text or an immediate command.
  std::size_t cut = size / 2;
  (void)printer.receive(job.substr(0, cut));
  (void)printer.receive(job.substr(cut));
  printer.end_of_job();
}

}  // namespace tarvik::fuzz
