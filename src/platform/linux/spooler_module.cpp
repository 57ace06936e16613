/*
 * Passes spooler calls on to a Spooler obtained from a shared module, which is loaded at the first
 * call. All four operations go through loaded(); without the module they give an empty list, a
 * null printer or, for clear_queue, could_not_run with the loader's text.
 */
#include "platform/linux/linux_platform.h"
#include "platform/linux/module_loader.h"

namespace tarvik::platform::linux_impl {

Spooler* CupsModuleSpooler::loaded() {
  // Callers on other threads wait here until the first load ends. A failed load is not tried
  // again: spooler_ keeps its initial value and error_ the reason.
  std::call_once(load_once_, [this] {
    using Entry = Spooler* (*)();
    // The cast is unchecked, so the module's entry must take no arguments and return a Spooler
    // pointer.
    if (auto entry = reinterpret_cast<Entry>(module_entry("tarvik-print-cups.so", "tarvik_cups_spooler", error_)))
      spooler_ = entry();
  });
  return spooler_;
}

std::vector<SpoolerPrinterInfo> CupsModuleSpooler::enumerate_printers() {
  Spooler* spooler = loaded();
  return spooler ? spooler->enumerate_printers() : std::vector<SpoolerPrinterInfo>{};
}

std::unique_ptr<SpoolerPrinter> CupsModuleSpooler::open_printer(const std::string& name) {
  Spooler* spooler = loaded();
  return spooler ? spooler->open_printer(name) : nullptr;
}

QueueClearOutcome CupsModuleSpooler::clear_queue(const std::string& printer_name) {
  Spooler* spooler = loaded();
  if (!spooler) return {QueueClearOutcome::Kind::could_not_run, error_};
  return spooler->clear_queue(printer_name);
}

std::vector<SpoolerQueueListing> CupsModuleSpooler::enumerate_printers_with_jobs(std::uint32_t max_jobs) {
  Spooler* spooler = loaded();
  return spooler ? spooler->enumerate_printers_with_jobs(max_jobs) : std::vector<SpoolerQueueListing>{};
}

}  // namespace tarvik::platform::linux_impl
