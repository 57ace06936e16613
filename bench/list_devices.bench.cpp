// Device scan cost against a private cupsd with 1, 10 and 50 raw queues, in
// milliseconds per scan. Goal: grows linearly, under 100 ms for 50 queues.
// Needs root and Debian's cups-daemon (the private cupsd of the test rig).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <iostream>
#include <memory>

#include "platform/platform.h"
#include "printer/devices.h"
#include "printer/spooler_devices.h"
#include "support/private_cupsd.h"

namespace {

std::unique_ptr<tarvik::testing::PrivateCupsd> cupsd;
int queues = 0;

// Queues are only ever added, so the runs go in rising order of queue count.
bool grow_to(int wanted) {
  for (; queues < wanted; ++queues) {
    tarvik::testing::QueueOptions options;
    options.info = queues % 2 ? "Shelf labels" : "Back office";
    if (!cupsd->add_queue("Queue_" + std::to_string(queues), options)) return false;
  }
  return true;
}

template <class Scan>
void run(benchmark::State& state, Scan scan) {
  if (!grow_to(static_cast<int>(state.range(0)))) {
    state.SkipWithError(cupsd->error().c_str());
    return;
  }
  auto& platform = tarvik::platform::system_platform();
  std::size_t spooler_records = 0;
  for (auto _ : state) {
    auto devices = scan(platform);
    spooler_records = 0;
    for (const auto& d : devices) spooler_records += d.device_type == "spooler";
    benchmark::DoNotOptimize(devices);
  }
  if (spooler_records != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("the scan did not see every queue");
  }
  state.counters["queues"] = static_cast<double>(state.range(0));
}

void BM_ListPrinterDevices(benchmark::State& state) { run(state, tarvik::printer::list_printer_devices); }
void BM_SpoolerDevicesOnly(benchmark::State& state) { run(state, tarvik::printer::spooler_devices); }

BENCHMARK(BM_ListPrinterDevices)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_SpoolerDevicesOnly)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (geteuid() != 0 || access("/usr/sbin/cupsd", X_OK) != 0) {
    std::cerr << "list_devices bench: needs root and /usr/sbin/cupsd for a private cupsd\n";
    return 1;
  }
  cupsd = std::make_unique<tarvik::testing::PrivateCupsd>();
  if (!cupsd->ok()) {
    std::cerr << "list_devices bench: " << cupsd->error() << "\n";
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  cupsd.reset();
  return 0;
}
