// Pictures on labels: compile time and job bytes of a 4 x 6 in label with a
// 60 x 30 mm logo (threshold and diffusion; first compile, which decodes, and
// the repeats of a run, which find the dots kept), and the peak memory while a
// 4000 x 4000 px picture is compiled.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/tspl_job.h"
#include "label/document.h"
#include "raster/bitmap.h"
#include "raster/png.h"
#include "util/base64.h"

namespace {

using tarvik::json::Json;
using tarvik::testing::tspl_job;
using namespace tarvik::label;
using namespace tarvik::layout;

void put(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

// A 1200 x 600 px 24-bit BMP: a grey ramp under a pattern of dark discs, the
// kind of logo diffusion is for.
std::string logo_bmp() {
  const int w = 1200, h = 600, row = (w * 3 + 3) & ~3;
  std::string s = "BM";
  put(s, 54 + row * h, 4), put(s, 0, 4), put(s, 54, 4), put(s, 40, 4), put(s, w, 4), put(s, h, 4), put(s, 1, 2);
  put(s, 24, 2), put(s, 0, 4), put(s, row * h, 4), put(s, 2835, 4), put(s, 2835, 4), put(s, 0, 4), put(s, 0, 4);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const int dx = x % 150 - 75, dy = y % 150 - 75;
      const int v = dx * dx + dy * dy < 50 * 50 ? 30 : 255 * x / w;
      s.append(3, static_cast<char>(v));
    }
    s.append(static_cast<std::size_t>(row - w * 3), '\0');
  }
  return s;
}

LabelDocument logo_label(const std::string& data, const char* dither, double threshold) {
  Json element = {{"type", "image"}, {"id", "logo"}, {"x", 20.8}, {"y", 10}, {"width", 60}, {"height", 30},
                  {"data", data},    {"dither", dither}, {"threshold", threshold}};
  Json document = {{"size", {{"name", "4 x 6"}, {"width", 101.6}, {"height", 152.4}}}, {"elements", Json::array({element})}};
  auto doc = read_label_document(document);
  if (!doc) std::abort();
  return *doc;
}

const std::string& logo_data() {
  static const std::string data = "data:image/bmp;base64," + tarvik::base64_encode(logo_bmp());
  return data;
}

// Every iteration a threshold not seen before: the picture is decoded and its
// dots made anew, as for the first label of a run.
void BM_FirstCompile(benchmark::State& state, const char* dither) {
  std::size_t bytes = 0;
  double threshold = 128;
  for (auto _ : state) {
    state.PauseTiming();
    threshold += 1e-7;
    LabelDocument document = logo_label(logo_data(), dither, threshold);
    state.ResumeTiming();
    std::string job = tspl_job(document, std::nullopt);
    bytes = job.size();
    benchmark::DoNotOptimize(job);
  }
  state.counters["job_bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_FirstCompile, threshold, "threshold")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstCompile, diffusion, "diffusion")->Unit(benchmark::kMillisecond);

// The same label again, as every further label of a run.
void BM_RepeatCompile(benchmark::State& state, const char* dither) {
  LabelDocument document = logo_label(logo_data(), dither, 128);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string job = tspl_job(document, std::nullopt);
    bytes = job.size();
    benchmark::DoNotOptimize(job);
  }
  state.counters["job_bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_RepeatCompile, threshold, "threshold")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RepeatCompile, diffusion, "diffusion")->Unit(benchmark::kMicrosecond);

long peak_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

// A 4000 x 4000 px checkerboard PNG (small as a file, 64 MB as RGBA) placed
// over most of a 4 x 6 label, before any benchmark runs.
void report_largest_picture() {
  tarvik::raster::Bitmap board(4000, 4000);
  for (int y = 0; y < 4000; ++y)
    for (int x = 0; x < 4000; ++x)
      if ((x / 40 + y / 40) % 2) board.set(x, y);
  const std::string data = "data:image/png;base64," + tarvik::base64_encode(tarvik::raster::encode_png(board));
  board = {};
  LabelDocument document = logo_label(data, "diffusion", 128);
  std::get<ImageElement>(document.elements[0]).width = 90;
  std::get<ImageElement>(document.elements[0]).height = 90;
  const long before = peak_kib();
  CompileNotes notes;
  std::string job = tspl_job(document, std::nullopt, bundled_text_drawer(), &notes);
  const long after = peak_kib();
  std::printf("4000 x 4000 px picture (%zu bytes of data URL) at 90 x 90 mm, diffusion: job %zu bytes, %s;"
              " peak RSS %.1f MiB before, %.1f MiB after (+%.1f MiB)\n\n",
              data.size(), job.size(), notes.left_out.empty() ? "printed" : notes.left_out[0].message.c_str(),
              before / 1024.0, after / 1024.0, (after - before) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  report_largest_picture();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
