// Compile throughput: a 4 x 6 inch shipping waybill and a 1 000-element label.
// Goal: at least 100 000 waybills per second on one core.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "printer/tspl/compiler.h"
#include "printer/tspl/document.h"

namespace {

using tarvik::json::Json;
using namespace tarvik::tspl;

// A realistic 101.6 x 152.4 mm carrier waybill: frame, sender and recipient
// blocks, routing code, tracking barcode, QR, reference barcode.
const char* const waybill_json = R"json({
  "size": {"name": "4 x 6 (101.6 x 152.4 mm)", "width": 101.6, "height": 152.4},
  "elements": [
    {"type":"box","id":"frame","x":2,"y":2,"width":97.6,"height":148.4,"thickness":2},
    {"type":"text","id":"carrier","x":5,"y":5,"content":"TARVIK EXPRESS","fontSize":"4","bold":true},
    {"type":"text","id":"service","x":70,"y":6,"content":"PRIORITY\nOVERNIGHT","fontSize":"2"},
    {"type":"line","id":"rule1","x":2,"y":22,"width":97.6,"thickness":2},
    {"type":"text","id":"from-h","x":5,"y":24,"content":"FROM:","fontSize":"1"},
    {"type":"text","id":"from","x":5,"y":28,"content":"Nordlicht Versand GmbH\nHafenstraße 12\n20457 Hamburg, DE","fontSize":"2"},
    {"type":"line","id":"rule2","x":2,"y":46,"width":97.6},
    {"type":"text","id":"to-h","x":5,"y":48,"content":"SHIP TO:","fontSize":"1"},
    {"type":"text","id":"to","x":5,"y":53,"content":"Ms. Élodie Marchand\nAtelier \"Les Deux Rives\"\n48 Rue de la République, Apt 5\n69002 Lyon\nFRANCE","fontSize":"3"},
    {"type":"box","id":"route-box","x":68,"y":48,"width":28,"height":22,"thickness":3},
    {"type":"text","id":"route","x":71,"y":52,"content":"LYS\n69-B2","fontSize":"4"},
    {"type":"line","id":"rule3","x":2,"y":80,"width":97.6,"thickness":2},
    {"type":"text","id":"track-h","x":5,"y":82,"content":"TRACKING #: 1Z 999 AA1 01 2345 6784","fontSize":"2"},
    {"type":"barcode","id":"track","x":8,"y":87,"content":"1Z999AA10123456784","barcodeType":"code128","height":22,"showText":true},
    {"type":"line","id":"rule4","x":2,"y":116,"width":97.6},
    {"type":"qrcode","id":"qr","x":6,"y":118,"content":"https://tarvik.com/t/1Z999AA10123456784?dest=69002","size":28,"errorCorrection":"Q"},
    {"type":"text","id":"weight","x":38,"y":120,"content":"WT: 2.4 kg   DIM: 30×20×15 cm","fontSize":"1"},
    {"type":"text","id":"ref","x":38,"y":126,"content":"REF: PO-55821 / INV 2024-0193","fontSize":"1"},
    {"type":"barcode","id":"ref-bc","x":38,"y":131,"content":"4006381333931","barcodeType":"ean13","height":10,"showText":false},
    {"type":"text","id":"pieces","x":80,"y":120,"content":"1 OF 2","fontSize":"3"},
    {"type":"line","id":"rule5","x":2,"y":144,"width":97.6,"thickness":1},
    {"type":"text","id":"footer","x":5,"y":146,"content":"Handle with care - keep dry","fontSize":"1","rotation":0}
  ]
})json";

const char* const waybill_options_json =
    R"({"copies":1,"density":10,"speed":4,"paperType":"gap","autoCut":false})";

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
  if (!options) std::abort();
  return *options;
}

// 1 000 elements: the five kinds in turn, spread over a 101.6 x 152.4 label.
LabelDocument large_document() {
  Json elements = Json::array();
  for (int i = 0; i < 1000; ++i) {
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
        elements.push_back({{"type", "barcode"}, {"id", id}, {"x", x}, {"y", y},
                            {"content", "SKU" + std::to_string(100000 + i)}, {"barcodeType", "code128"},
                            {"height", 8}});
        break;
      case 2:
        elements.push_back({{"type", "qrcode"}, {"id", id}, {"x", x}, {"y", y},
                            {"content", "https://tarvik.com/i/" + std::to_string(i)}, {"size", 20}});
        break;
      case 3:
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
    std::string job = compile_tspl_job(document, options);
    bytes = job.size();
    benchmark::DoNotOptimize(job.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["elements"] = static_cast<double>(document.elements.size());
  state.counters["job_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CompileWaybill);

// The whole print_document path before delivery: read the records, compile.
void BM_ReadAndCompileWaybill(benchmark::State& state) {
  const Json document_json = Json::parse(waybill_json);
  const Json options_json = Json::parse(waybill_options_json);
  for (auto _ : state) {
    auto document = read_label_document(document_json);
    auto options = read_print_options(options_json);
    std::string job = compile_tspl_job(*document, *options);
    benchmark::DoNotOptimize(job.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAndCompileWaybill);

void BM_CompileThousandElements(benchmark::State& state) {
  const LabelDocument document = large_document();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string job = compile_tspl_job(document, std::nullopt);
    bytes = job.size();
    benchmark::DoNotOptimize(job.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["elements"] = static_cast<double>(document.elements.size());
  state.counters["job_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CompileThousandElements);

}  // namespace

BENCHMARK_MAIN();
