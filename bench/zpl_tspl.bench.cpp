// The same 4 x 6 waybill for a ZPL printer and for a TSPL printer at 8 dots per mm:
// compile and render time (goal: ZPL at most 1.2 times TSPL), and the job bytes of
// the waybill with four non-ASCII address lines and a 60 x 30 mm logo (goal: ZPL no
// larger than TSPL) with the seconds each takes over a 9 600-baud serial line.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "label/printer_model.h"
#include "printer/job_writer.h"
#include "label/document.h"
#include "layout/text/text_drawer.h"
#include "support/waybill.h"
#include "util/base64.h"

namespace {

using tarvik::json::Json;
using tarvik::label::PrinterLanguage;
using tarvik::label::PrinterModel;
using namespace tarvik::tspl;

constexpr PrinterModel tspl_printer{PrinterLanguage::tspl, 8};
constexpr PrinterModel zpl_printer{PrinterLanguage::zpl, 8};

LabelDocument read_document(const Json& value) {
  auto doc = read_label_document(value);
  if (!doc) {
    std::fprintf(stderr, "bench document does not read: %s\n", doc.error().c_str());
    std::abort();
  }
  return std::move(doc).value();
}

std::optional<PrintOptions> waybill_options() {
  auto options = read_print_options(Json::parse(tarvik::testing::waybill_options_json));
  if (!options) std::abort();
  return *options;
}

std::string job_for(const PrinterModel& printer, const LabelDocument& document) {
  auto job = tarvik::printer::write_label_job(printer, document, waybill_options(), bundled_text_drawer());
  if (!job) {
    std::fprintf(stderr, "the waybill is not written: %s\n", job.error().c_str());
    std::abort();
  }
  return std::move(job).value();
}

// One job's bytes to one image, as render_document and the virtual printer draw it.
std::size_t render(const PrinterModel& printer, const std::string& job) {
  return tarvik::printer::draw_job(printer, job).labels.size();
}

void BM_CompileAndRender(benchmark::State& state, PrinterModel printer) {
  const LabelDocument document = read_document(Json::parse(tarvik::testing::waybill_json));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string job = job_for(printer, document);
    bytes = job.size();
    if (render(printer, job) != 1) std::abort();
    benchmark::DoNotOptimize(job.data());
  }
  state.counters["job_bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_CompileAndRender, tspl, tspl_printer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompileAndRender, zpl, zpl_printer)->Unit(benchmark::kMillisecond);

void BM_Compile(benchmark::State& state, PrinterModel printer) {
  const LabelDocument document = read_document(Json::parse(tarvik::testing::waybill_json));
  for (auto _ : state) {
    std::string job = job_for(printer, document);
    benchmark::DoNotOptimize(job.data());
  }
}
BENCHMARK_CAPTURE(BM_Compile, tspl, tspl_printer)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Compile, zpl, zpl_printer)->Unit(benchmark::kMicrosecond);

void BM_Render(benchmark::State& state, PrinterModel printer) {
  const std::string job = job_for(printer, read_document(Json::parse(tarvik::testing::waybill_json)));
  for (auto _ : state) benchmark::DoNotOptimize(render(printer, job));
}
BENCHMARK_CAPTURE(BM_Render, tspl, tspl_printer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, zpl, zpl_printer)->Unit(benchmark::kMillisecond);

void put(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

// A 480 x 240 px 24-bit BMP (60 x 30 mm at 8 dots per mm, so neither language
// scales it): a wordmark-like logo of dark bars and discs on white, the kind of
// picture a shipper puts on a waybill.
std::string logo_bmp() {
  const int w = 480, h = 240, row = (w * 3 + 3) & ~3;
  std::string s = "BM";
  put(s, 54 + row * h, 4), put(s, 0, 4), put(s, 54, 4), put(s, 40, 4), put(s, w, 4), put(s, h, 4), put(s, 1, 2);
  put(s, 24, 2), put(s, 0, 4), put(s, row * h, 4), put(s, 2835, 4), put(s, 2835, 4), put(s, 0, 4), put(s, 0, 4);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const int dx = x % 120 - 60, dy = y - 80;
      const bool disc = y < 160 && dx * dx + dy * dy < 55 * 55 && dx * dx + dy * dy > 35 * 35;
      const bool bar = y >= 180 && y < 220 && x % 24 < 16;
      s.append(3, static_cast<char>(disc || bar ? 20 : 255));
    }
    s.append(static_cast<std::size_t>(row - w * 3), '\0');
  }
  return s;
}

// The waybill with four address lines in Polish, Greek, Russian and Czech (each a
// BITMAP in TSPL, drawn by the host in the printer font's cells) and a 60 x 30 mm
// logo where the reference barcode and the weight were.
LabelDocument international_waybill() {
  Json document = Json::parse(tarvik::testing::waybill_json);
  Json kept = Json::array();
  for (auto& element : document["elements"]) {
    const std::string id = element["id"].get<std::string>();
    if (id == "weight" || id == "ref" || id == "ref-bc" || id == "pieces") continue;
    if (id == "to") element["content"] = "Łódź, ul. Piotrkowska 104\nΑθήνα, Ελλάδα 105 57\nМосква, Тверская 7\nČáslav, Žižkovo nám. 1";
    kept.push_back(element);
  }
  kept.push_back({{"type", "image"}, {"id", "logo"}, {"x", 38}, {"y", 114}, {"width", 60}, {"height", 30},
                  {"data", "data:image/bmp;base64," + tarvik::base64_encode(logo_bmp())}, {"dither", "threshold"},
                  {"threshold", 128}});
  document["elements"] = kept;
  return read_document(document);
}

// 9 600 baud, 8N1: a start bit, eight data bits and a stop bit a byte.
double serial_seconds(std::size_t bytes) { return bytes * 10.0 / 9600.0; }

void report_job_bytes() {
  const LabelDocument plain = read_document(Json::parse(tarvik::testing::waybill_json));
  const LabelDocument international = international_waybill();
  std::printf("%-52s %12s %12s %10s\n", "job at 8 dots per mm", "TSPL bytes", "ZPL bytes", "ZPL/TSPL");
  for (const auto& [name, document] :
       {std::pair<const char*, const LabelDocument*>{"the waybill", &plain},
        {"with 4 non-ASCII address lines and a 60 x 30 mm logo", &international}}) {
    const std::size_t tspl = job_for(tspl_printer, *document).size(), zpl = job_for(zpl_printer, *document).size();
    std::printf("%-52s %12zu %12zu %10.2f\n", name, tspl, zpl, static_cast<double>(zpl) / static_cast<double>(tspl));
    std::printf("%-52s %11.2fs %11.2fs\n", "  over a 9 600-baud serial line (10 bits a byte)", serial_seconds(tspl),
                serial_seconds(zpl));
  }
  std::printf("\n");
}

// Median milliseconds of one compile and render over seven rounds of half a second each.
double median_ms(const PrinterModel& printer, const LabelDocument& document) {
  using clock = std::chrono::steady_clock;
  std::vector<double> rounds;
  for (int round = 0; round < 7; ++round) {
    int labels = 0;
    const auto start = clock::now();
    while (clock::now() - start < std::chrono::milliseconds(500)) {
      if (render(printer, job_for(printer, document)) != 1) std::abort();
      ++labels;
    }
    rounds.push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count() / labels);
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds[rounds.size() / 2];
}

void report_times() {
  const LabelDocument plain = read_document(Json::parse(tarvik::testing::waybill_json));
  const LabelDocument international = international_waybill();
  std::printf("%-52s %12s %12s %10s\n", "compile + render at 8 dots per mm (median)", "TSPL ms", "ZPL ms", "ZPL/TSPL");
  for (const auto& [name, document] :
       {std::pair<const char*, const LabelDocument*>{"the waybill", &plain},
        {"with 4 non-ASCII address lines and a 60 x 30 mm logo", &international}}) {
    const double tspl = median_ms(tspl_printer, *document), zpl = median_ms(zpl_printer, *document);
    std::printf("%-52s %12.2f %12.2f %10.2f\n", name, tspl, zpl, zpl / tspl);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  report_job_bytes();
  report_times();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
