// Compile throughput: a 4 x 6 inch shipping waybill, a 1 000-element label and
// a 4 x 6 label of six texts in two typefaces.
// Goal: at least 100 000 waybills per second on one core.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "support/tspl_job.h"
#include "label/document.h"
#include "support/waybill.h"

namespace {

using tarvik::json::Json;
using tarvik::testing::tspl_job;
using namespace tarvik::label;
using namespace tarvik::layout;

using tarvik::testing::waybill_json;
using tarvik::testing::waybill_options_json;

// Times the step from a label document to its finished TSPL job for several kinds of label. The
// builders make a document as JSON and pass it through read_document, which aborts with the reason
// if it is rejected, so a broken label cannot yield a figure. The benchmarks prepare their input
// before the timed loop, call tspl_job once per iteration and keep the job's size for the
// counters. BM_ReadAndCompileWaybill differs in that it also reads the document and options inside
// the loop.
LabelDocument read_document(const Json& value) {
  auto doc = read_label_document(value);
  if (!doc) {
    std::fprintf(stderr, "bench document does not read: %s\n", doc.error().c_str());
    std::abort();
  }
  return std::move(doc).value();
}

std::optional<PrintOptions> waybill_options() {
  auto options = read_print_options(Json::parse(waybill_options_json));
  // Aborts rather than return an empty optional, which tspl_job would accept as a job without
  // print options.
  if (!options) std::abort();
  return *options;
}

// The waybill with every text in Cyrillic: each of its 21 lines drawn by the host.
LabelDocument cyrillic_waybill() {
  Json document = Json::parse(waybill_json);
  // Keyed by element id. Only the content is replaced, so positions and sizes stay those of the
  // Latin waybill and the two benchmarks differ in their text alone.
  const std::map<std::string, std::string> texts = {
      {"carrier", "ТАРВИК ЭКСПРЕСС"},
      {"service", "СРОЧНО\nНОЧЬЮ"},
      {"from-h", "ОТ:"},
      {"from", "Северный Свет ООО\nПортовая улица 12\n190000 Санкт-Петербург"},
      {"to-h", "КОМУ:"},
      {"to", "Г-жа Елена Морозова\nМастерская «Два берега»\nул. Республики, д. 48, кв. 5\n620014 Екатеринбург\nРОССИЯ"},
      {"route", "ЕКБ\n62-Б2"},
      {"track-h", "ТРЕК №: 1Z 999 AA1 01 2345 6784"},
      {"weight", "ВЕС: 2,4 кг   РАЗМ: 30×20×15 см"},
      {"ref", "ЗАКАЗ: ПО-55821 / СЧЁТ 2024-0193"},
      {"pieces", "1 ИЗ 2"},
      {"footer", "Осторожно, беречь от влаги"},
  };
  for (auto& element : document["elements"]) {
    auto text = texts.find(element["id"].get<std::string>());
    // An element whose id is not in the map keeps its content.
    if (text != texts.end()) element["content"] = text->second;
  }
  return read_document(document);
}

void BM_CompileCyrillicWaybill(benchmark::State& state) {
  // Prepared outside the loop, so that only compiling is timed.
  const LabelDocument document = cyrillic_waybill();
  const auto options = waybill_options();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string job = tspl_job(document, options);
    bytes = job.size();
    // Makes the job count as used, so the compiler cannot drop the work that built it.
    benchmark::DoNotOptimize(job.data());
  }
  // One item is one label, so the reported rate is labels per second.
  state.SetItemsProcessed(state.iterations());
  // The size of the last job stands for all, as every iteration compiles the same document: 1 000
  // iterations of a 1 200 byte job count as 1 200 000 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["job_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CompileCyrillicWaybill);

// 1 000 elements: the five kinds in turn, spread over a 101.6 x 152.4 label.
LabelDocument large_document() {
  Json elements = Json::array();
  for (int i = 0; i < 1000; ++i) {
    // A grid of 20 columns 5 mm apart and 50 rows 3 mm apart, so the last element, i = 999, starts
    // at x = 95, y = 147, still on the label. As 20 is a multiple of 5, a column holds one kind
    // only: i = 47 is in column 7, row 2, at x = 35, y = 6, and is a QR code.
    double x = (i % 20) * 5.0;
    double y = (i / 20) * 3.0;
    std::string id = "e" + std::to_string(i);
    switch (i % 5) {
      case 0:
        elements.push_back({{"type", "text"}, {"id", id}, {"x", x}, {"y", y},
                            {"content", "Item " + std::to_string(i) + "\nBin A-" + std::to_string(i % 40)},
                            {"fontSize", "2"}});
        break;
      case 1:
        // Adding i to 100000 keeps six digits, from SKU100001 to SKU100996, so the bar codes all
        // hold the same number of characters. At 8 high they reach across the rows below, which
        // are 3 apart.
        elements.push_back({{"type", "barcode"}, {"id", id}, {"x", x}, {"y", y},
                            {"content", "SKU" + std::to_string(100000 + i)}, {"barcodeType", "code128"},
                            {"height", 8}});
        break;
      case 2:
        elements.push_back({{"type", "qrcode"}, {"id", id}, {"x", x}, {"y", y},
                            {"content", "https://tarvik.com/i/" + std::to_string(i)}, {"size", 20}});
        break;
      case 3:
        // Lines and boxes are 4.5 wide, and so stay inside their 5 mm column.
        elements.push_back({{"type", "line"}, {"id", id}, {"x", x}, {"y", y}, {"width", 4.5}, {"thickness", 1}});
        break;
      default:
        elements.push_back({{"type", "box"}, {"id", id}, {"x", x}, {"y", y}, {"width", 4.5}, {"height", 2.5}});
        break;
    }
  }
  Json document = {{"size", {{"name", "4 x 6"}, {"width", 101.6}, {"height", 152.4}}}, {"elements", elements}};
  return read_document(document);
}

void BM_CompileWaybill(benchmark::State& state) {
  const LabelDocument document = read_document(Json::parse(waybill_json));
  const auto options = waybill_options();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string job = tspl_job(document, options);
    bytes = job.size();
    benchmark::DoNotOptimize(job.data());
  }
  // The rate to hold against the goal: 100 000 labels per second leaves 10 microseconds for an
  // iteration.
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["elements"] = static_cast<double>(document.elements.size());
  state.counters["job_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CompileWaybill);

// The whole print_document path before delivery: read the records, compile.
void BM_ReadAndCompileWaybill(benchmark::State& state) {
  // The JSON text is parsed only here. The loop starts from parsed values, so its extra time over
  // BM_CompileWaybill is the reading of the document and the options.
  const Json document_json = Json::parse(waybill_json);
  const Json options_json = Json::parse(waybill_options_json);
  for (auto _ : state) {
    auto document = read_label_document(document_json);
    auto options = read_print_options(options_json);
    std::string job = tspl_job(*document, *options);
    benchmark::DoNotOptimize(job.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAndCompileWaybill);

void BM_CompileThousandElements(benchmark::State& state) {
  const LabelDocument document = large_document();
  size_t bytes = 0;
  for (auto _ : state) {
    // Compiled without print options, unlike the waybills.
    std::string job = tspl_job(document, std::nullopt);
    bytes = job.size();
    benchmark::DoNotOptimize(job.data());
  }
  // An item is the whole label, not an element: 2 000 items per second means 2 000 000 elements
  // per second.
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["elements"] = static_cast<double>(document.elements.size());
  state.counters["job_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CompileThousandElements);

// Six texts on a 4 x 6 inch label in DejaVu Sans and Work Sans, each drawn as
// dots by the host: sizes 10 to 28 pt, bold and italic, wrapped and aligned.
LabelDocument typeface_label() {
  Json elements = Json::array();
  const struct {
    const char* family;
    double points;
    bool bold, italic;
    const char* align;
    const char* content;
  } texts[] = {
      {"Work Sans", 28, true, false, "center", "TARVIK EXPRESS"},
      {"DejaVu Sans", 12, false, false, "left", "From: Northern Light Ltd, 12 Harbour Street, Leith, Edinburgh EH6 6QN"},
      {"Work Sans", 14, false, false, "left", "To: Ms Ellen Morrow, Two Shores Workshop, 48 Republic Road, Leeds LS1 4AB"},
      {"DejaVu Sans", 20, true, false, "right", "Parcel 1 of 2"},
      {"Work Sans", 10, false, true, "center", "Keep dry. Handle with care. This side up."},
      {"DejaVu Sans", 16, false, true, "right", "Order PO-55821 / Invoice 2024-0193"},
  };
  // The texts start at y = 4, 26, 48, 70, 92 and 114, which leaves 38.4 mm below the start of the
  // last one. From x = 4, a width of 93.6 ends at 97.6, so the right margin is 4 mm as well.
  double y = 4;
  int n = 0;
  for (const auto& t : texts) {
    elements.push_back({{"type", "text"}, {"id", "t" + std::to_string(n++)}, {"x", 4}, {"y", y}, {"width", 93.6},
                        {"content", t.content}, {"fontFamily", t.family}, {"fontSizePt", t.points},
                        {"bold", t.bold}, {"italic", t.italic}, {"align", t.align}});
    y += 22;
  }
  Json document = {{"size", {{"name", "4 x 6"}, {"width", 101.6}, {"height", 152.4}}}, {"elements", elements}};
  return read_document(document);
}

void BM_CompileTypefaceLabel(benchmark::State& state) {
  const LabelDocument document = typeface_label();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string job = tspl_job(document, std::nullopt);
    bytes = job.size();
    benchmark::DoNotOptimize(job.data());
  }
  state.SetItemsProcessed(state.iterations());
  // Read from the document, not from the table above, so the counter shows what was really
  // compiled.
  state.counters["elements"] = static_cast<double>(document.elements.size());
  state.counters["job_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CompileTypefaceLabel);

}  // namespace

// Supplies main, which reads the benchmark flags and runs what the BENCHMARK lines registered
// before it started.
BENCHMARK_MAIN();
