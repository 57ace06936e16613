#include "fuzz/zpl_job.h"

#include <string_view>

#include "raster/png.h"
#include "printer/virtual_printer.h"

namespace tarvik::fuzz {

void run_zpl_job_input(const std::uint8_t* data, std::size_t size) {
  std::string_view job(reinterpret_cast<const char*>(data), size);
  printer::ZplVirtualPrinter printer(12, 0x04, [](const zpl::ZplResult& format, std::size_t) {
    for (const auto& label : format.labels) (void)raster::encode_png(label.image);
  });
  std::size_t cut = size / 2;
  (void)printer.receive(job.substr(0, cut));
  (void)printer.receive(job.substr(cut));
  printer.end_of_job();
}

}  // namespace tarvik::fuzz
