// Rendering the 4 x 6 inch waybill job: time per label (goal: under 20 ms, so
// the print preview follows the options at once) and the memory one render holds.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "json/read.h"
#include "support/tspl_job.h"
#include "label/document.h"
#include "raster/png.h"
#include "printer/tspl/reader.h"
#include "support/waybill.h"

namespace {

using namespace tarvik::tspl;
using tarvik::testing::tspl_job;
using namespace tarvik::label;
using namespace tarvik::layout;
using tarvik::json::Json;

std::string waybill_job() {
  auto document = read_label_document(Json::parse(tarvik::testing::waybill_json));
  auto options = read_print_options(Json::parse(tarvik::testing::waybill_options_json));
  if (!document || !options) std::abort();
  return tspl_job(*document, *options);
}

void BM_RenderWaybill(benchmark::State& state) {
  const std::string job = waybill_job();
  size_t before = mallinfo2().uordblks;
  size_t held = 0;
  for (auto _ : state) {
    auto result = tarvik::tspl::render_tspl_job(job);
    held = std::max(held, mallinfo2().uordblks - before);
    benchmark::DoNotOptimize(result.labels.data());
  }
  state.counters["held_bytes_after_render"] = static_cast<double>(held);
}
BENCHMARK(BM_RenderWaybill)->Unit(benchmark::kMillisecond);

// What render_document adds: the PNG of the label.
void BM_RenderWaybillToPng(benchmark::State& state) {
  const std::string job = waybill_job();
  size_t png_bytes = 0;
  for (auto _ : state) {
    auto result = tarvik::tspl::render_tspl_job(job);
    std::string png = tarvik::raster::encode_png(result.labels.at(0).image);
    png_bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(png_bytes);
}
BENCHMARK(BM_RenderWaybillToPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
